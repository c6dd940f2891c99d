/*
 * Checks the modes on the pty and the cursor, pen and rows on the emulated screen, the clean-end
 * check waiting for the exit first. The scroll test shifts that screen's rows, so compare its text
 * before calling either check.
 */
#include "e2e/hand_back.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <optional>
#include <string>

namespace mudfangs::e2e {

void expect_terminal_handed_back(PtySession& game) {
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  Emulator& screen = game.screen();
  EXPECT_TRUE(screen.cursor_visible());
  int last_used = 0;
  for (int r = 1; r <= screen.window().rows; ++r) {
    if (!screen.row(r).empty()) last_used = r;
  }
  // With 25 rows, text ending on row 10 puts the cursor at row 11, column 1; text on row 25 keeps
  // it at 25.
  EXPECT_EQ(screen.cursor(), (std::pair{std::min(last_used + 1, screen.window().rows), 1}))
      << screen.dump();
  VTermValue value{};
  vterm_state_get_penattr(screen.state(), VTERM_ATTR_FOREGROUND, &value);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&value.color));
  vterm_state_get_penattr(screen.state(), VTERM_ATTR_BACKGROUND, &value);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&value.color));

  // A line feed on the bottom row scrolls everything, row 1 included, only with the full region.
  const std::string second_row = screen.row(2);
  screen.feed("\x1b[" + std::to_string(screen.window().rows) + ";1H\n");
  EXPECT_EQ(screen.row(1), second_row);
}

void expect_clean_end(PtySession& game) {
  const std::optional<int> status = game.wait_exit();
  // Returns from this function alone, before the empty status is dereferenced; the calling test
  // goes on.
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_status(*status);
  expect_terminal_handed_back(game);
}

harness::Launch with_fault(const char* fault, harness::Shell shell) {
  // AddressSanitizer's link order check would otherwise end the game at start, as the shim loads
  // before its runtime.
  return {.program = MUDFANGS_DYNAMIC_GAME,  // the shim is preloaded, which needs a loader
          .env = {{"LD_PRELOAD", MUDFANGS_FAULT_SHIM},
                  {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                  {"MUDFANGS_FAULT", fault}},
          .shell = shell};
}

}  // namespace mudfangs::e2e
