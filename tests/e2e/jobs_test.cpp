// The game among the jobs of a shell: orphaned while stopped, and two copies on one terminal.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"
#include "e2e/processes.hpp"

namespace mudfangs::e2e {
namespace {

using harness::Launch;

// Stopped by Ctrl-Z with hang-ups ignored (`trap '' HUP; mudfangs`), then its shell killed: the
// kernel resumes the orphaned game on a terminal that is no longer its own. It ends at once with
// status 1 and one line, rather than trying to stop again for ever.
TEST(OrphanedGame, ResumedWhenItsShellDiesEndsWithStatusOneAndOneLine) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // so that the orphan's status comes here
  {
    PtySession game({.shell = Shell::job_control, .stderr_apart = true, .in_child = [] {
                       std::signal(SIGHUP, SIG_IGN);
                     }});
    ASSERT_TRUE(wait_for_model(game, model_after("").screen));
    game.type("\x1a");
    ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
    const pid_t pid = game.game_pid();
    ASSERT_EQ(kill(parent_of(pid), SIGKILL), 0);
    game.wait_exit();  // the shell's end; its standard error closes with the game's
    int status = 0;
    if (!poll_until([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
      kill(pid, SIGKILL);  // a spinning orphan must not outlive the test
      waitpid(pid, &status, 0);
      FAIL() << "still running";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describe_status(status);
    EXPECT_EQ(game.stderr_text(),
              "mudfangs: cannot use the terminal: Inappropriate ioctl for device\n");
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// `mudfangs & mudfangs` under a shell with job control. The copy in the background stops before
// it touches the terminal; the one in the foreground plays raw, and the terminal is handed back
// as it was. Repeated, since which copy starts first is a race.
TEST(TwoCopies, TheBackgroundCopyNeverTouchesTheTerminal) {
  const Screen title = model_after("").screen;
  for (int run = 0; run < 30; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    PtySession shell({.program = "/bin/sh",
                      .args = {"-c", "set -m; \"$0\" & \"$0\"", Launch::game_executable()}});
    std::vector<pid_t> copies;
    pid_t stopped = -1;
    ASSERT_TRUE(shell.wait_for([&] {
      copies = children_of(shell.game_pid());
      const auto found = std::find_if(copies.begin(), copies.end(),
                                      [](pid_t pid) { return state_of(pid) == 'T'; });
      stopped = found == copies.end() ? -1 : *found;
      return copies.size() == 2 && stopped > 0;
    })) << shell.screen().dump();
    ASSERT_TRUE(wait_for_model(shell, title));
    EXPECT_FALSE(shell.settings_now().c_lflag & (ICANON | ECHO));
    shell.type("3\r");
    const std::optional<int> status = shell.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_status(*status);
    // The stopped copy, orphaned now, is hung up and ends without a word to the terminal.
    EXPECT_TRUE(poll_until([&] { return state_of(stopped) == 0 || state_of(stopped) == 'Z'; }));
    EXPECT_TRUE(same_settings(shell.settings_now(), shell.settings_before()));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace mudfangs::e2e
