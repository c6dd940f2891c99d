#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "console/screen.hpp"
#include "support/pty_session.hpp"

namespace mudfangs::e2e {

using harness::describe_status;
using harness::Emulator;
using harness::PtySession;
using harness::same_settings;
using harness::Shell;
using harness::Window;

// What the game's own screen model holds after these keys, with the real scenes run in-process
// from the title menu. Keys are bytes as typed: printable characters, \r for Enter and \x7f for
// Backspace. Every random draw is 0, so only screens that show no draw can be compared.
struct Model {
  Screen screen;
  bool program_ended = false;  // a scene ended the program, rather than the keys running out
};
Model model_after(std::string_view keys);
// Its screen alone.
inline Screen model_of(std::string_view keys) {
  return model_after(keys).screen;
}

// The emulated terminal shows the model (and, if asked, its cursor); the failure shows both.
::testing::AssertionResult matches(const Emulator& screen, const Screen& model,
                                   bool with_cursor = true);
::testing::AssertionResult wait_for_model(PtySession& game, const Screen& model,
                                          bool with_cursor = true);

}  // namespace mudfangs::e2e
