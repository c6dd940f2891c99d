#pragma once

#include <string>

#include "e2e/pty_game.hpp"

namespace mudfangs::e2e {

// A wait status in words: "exit 0", "signal 2".
std::string describe(int status);

// What the user sees once the game is gone: the terminal's modes as they were, the pen reset, the
// cursor visible and below every row the game used, and a scroll region that is the whole screen
// again.
void expect_terminal_handed_back(PtyGame& game);

}  // namespace mudfangs::e2e
