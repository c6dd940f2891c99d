#pragma once

#include "e2e/model.hpp"

namespace mudfangs::e2e {

// What the user sees once the game is gone: the terminal's modes as they were, the pen reset, the
// cursor visible and below every row the game used, and a scroll region that is the whole screen
// again.
void expect_terminal_handed_back(PtySession& game);
// The game ends by itself with status 0, and the terminal is handed back.
void expect_clean_end(PtySession& game);
// The game with a fault of the shim's (tests/e2e/fault_shim.c) preloaded, as launched on a pty
// alone or under the job shell.
harness::Launch with_fault(const char* fault, harness::Shell shell = harness::Shell::none);

}  // namespace mudfangs::e2e
