#pragma once

#include <string_view>

#include "console/screen.hpp"

namespace mudfangs::e2e {

// What the game's own screen model holds after these keys, with the real scenes run in-process
// from the title menu. Keys are bytes as typed: printable characters, \r for Enter and \x7f for
// Backspace. Every random draw is 0, so only screens that show no draw can be compared.
struct Model {
  Screen screen;
  bool program_ended = false;  // a scene ended the program, rather than the keys running out
};
Model model_after(std::string_view keys);

}  // namespace mudfangs::e2e
