// The game among the jobs of a shell: orphaned, and two copies on one terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"
#include "e2e/processes.hpp"
#include "support/files.hpp"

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
              std::string("mudfangs: cannot use the terminal: ") + std::strerror(ENOTTY) + "\n");
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

using test::read_file;

// `(mudfangs &)` in an interactive bash: in the background, in the group of a subshell that is
// gone, so no shell will ever bring it to the foreground, and the kernel drops the stops that
// would wait for that. It ends at once with status 1 and one line rather than waiting for ever.
TEST(OrphanedGame, StartedInTheBackgroundOfASubshellEndsWithStatusOneAndOneLine) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // so that the orphan's status comes here
  {
    const test::TempFolder files;
    const std::string go = files.path() + "/go";
    const std::string pid_file = files.path() + "/pid";
    const std::string errors = files.path() + "/errors";
    ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
    PtySession bash(
        {.program = "/bin/bash", .args = {"--norc", "--noprofile", "-i"}, .env = {{"PS1", "$ "}}});
    ASSERT_TRUE(bash.wait_for_text("$ ")) << bash.screen().dump();
    // The game starts only once the subshell is gone and bash has its terminal back.
    bash.type("( { echo $BASHPID >" + pid_file + "; read _ <" + go + "; exec " +
              Launch::game_executable() + " 2>" + errors + "; } & )\r");
    pid_t pid = -1;
    ASSERT_TRUE(bash.wait_for([&] {
      const std::string text = read_file(pid_file);
      pid = text.empty() ? -1 : std::stoi(text);
      return pid > 0 && parent_of(pid) == getpid() && bash.foreground_group() == bash.game_pid();
    })) << bash.screen().dump();
    std::ofstream(go) << "\n";
    int status = 0;
    if (!bash.wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
      kill(pid, SIGKILL);  // a sleeping orphan must not outlive the test
      waitpid(pid, &status, 0);
      FAIL() << "still running";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << describe_status(status);
    EXPECT_EQ(read_file(errors),
              std::string("mudfangs: cannot use the terminal: ") + std::strerror(EIO) + "\n");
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

// What the process reads as its standard input ("/dev/tty", "pipe:[1234]").
std::string standard_input_of(pid_t pid) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/0", error).string();
}

// Two copies on one terminal under a shell that outlives both, the second started while the first
// plays raw (its keys come from a pipe, its screen is the same terminal): whichever ends first,
// the terminal ends exactly as it was before both started.
TEST(TwoCopies, OnOneTerminalLeaveItAsItWasWhicheverEndsFirst) {
  for (const bool first_ends_first : {true, false}) {
    SCOPED_TRACE(first_ends_first ? "the first ends first" : "the second ends first");
    int keys[2] = {-1, -1};  // the second copy's standard input
    ASSERT_EQ(pipe2(keys, O_CLOEXEC), 0);
    PtySession shell({.program = "/bin/sh",
                      .args = {"-c", "{ read _ <&3; exec \"$0\" <&3 3<&-; } & \"$0\" 3<&-; wait",
                               Launch::game_executable()},
                      .in_child = [&] {
                        if (keys[0] == 3) {
                          fcntl(3, F_SETFD, 0);  // kept open across the exec
                        } else {
                          dup2(keys[0], 3);
                        }
                      }});
    close(keys[0]);
    pid_t first = -1;
    pid_t second = -1;
    ASSERT_TRUE(shell.wait_for([&] {
      for (const pid_t child : children_of(shell.game_pid())) {
        const std::string input = standard_input_of(child);  // a terminal, or not yet a pipe
        (input == "/dev/null" || input.starts_with("pipe:") ? second : first) = child;
      }
      return first > 0 && second > 0;
    }));
    ASSERT_TRUE(wait_for_model(shell, model_after("").screen));
    ASSERT_EQ(write(keys[1], "\n", 1), 1);  // the second copy starts on the first's raw modes
    ASSERT_TRUE(shell.wait_for([&] {
      const long call = sleeping_in(second);
      return standard_input_of(second).starts_with("pipe:") &&
             (call == SYS_ppoll || call == SYS_poll);
    })) << shell.screen().dump();
    const auto gone = [](pid_t pid) { return state_of(pid) == 0 || state_of(pid) == 'Z'; };
    const auto end_the_second = [&] {
      ASSERT_EQ(write(keys[1], "3\r", 2), 2);
      ASSERT_TRUE(shell.wait_for([&] { return gone(second); }));
    };
    if (!first_ends_first) end_the_second();
    shell.type("3\r");
    ASSERT_TRUE(shell.wait_for([&] { return gone(first); }));
    if (first_ends_first) end_the_second();
    const std::optional<int> status = shell.wait_exit();
    close(keys[1]);
    ASSERT_TRUE(status);
    EXPECT_TRUE(same_settings(shell.settings_now(), shell.settings_before()));
  }
}

}  // namespace
}  // namespace mudfangs::e2e
