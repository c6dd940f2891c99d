// What the harness promises every test that starts a child: a home of its own, the arguments,
// environment and window it is given, standard error apart when asked, and its end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "e2e/model.hpp"

namespace mudfangs::e2e {
namespace {

harness::Launch shell(const std::string& script) {
  // After -c and the script, sh takes the next argument as $0, so "first argument" arrives as $1,
  // its space intact.
  return {.program = "/bin/sh", .args = {"-c", script, "sh", "first argument"}};
}

TEST(Harness, EachChildGetsAFreshHomeThatGoesWithIt) {
  std::string home;
  {
    PtySession child(shell("echo \"[$HOME] [$XDG_STATE_HOME]\""));
    home = child.home();
    ASSERT_TRUE(child.wait_exit());
    EXPECT_TRUE(child.wait_for_text("[" + home + "] [" + home + "]")) << child.screen().dump();
    EXPECT_TRUE(std::filesystem::is_directory(home));
    EXPECT_NE(home, std::getenv("HOME") ? std::getenv("HOME") : "");
    // Started while the first child's session still exists, so the two homes must differ at the
    // same moment.
    PtySession other(shell("true"));
    EXPECT_NE(other.home(), home);
  }
  EXPECT_FALSE(std::filesystem::exists(home));
}

TEST(Harness, ArgumentsEnvironmentAndStandardErrorReachTheChild) {
  // Without a colon, ${SHELL-unset} gives "unset" only if the variable is absent; an empty SHELL
  // would print nothing and fail the row below.
  harness::Launch launch = shell("echo \"$1|$TERM|${HOME}|${SHELL-unset}\"; echo oops >&2; exit 3");
  launch.env = {{"TERM", "dumb"}, {"HOME", "/nowhere"}, {"SHELL", std::nullopt}};
  launch.stderr_apart = true;
  PtySession child(launch);
  const std::optional<int> status = child.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(describe_status(*status), "exit 3");
  EXPECT_EQ(child.screen().row(1), "first argument|dumb|/nowhere|unset");
  EXPECT_EQ(child.stderr_text(), "oops\n");
  EXPECT_EQ(child.screen().text().find("oops"), std::string::npos);
}

TEST(Harness, AResizeReachesTheChildAsSigwinchAndItsTerminalSize) {
  PtySession child(
      shell("trap 'stty size; exit 0' WINCH; echo ready; while :; do sleep 0.01; done"));
  // The trap is set before "ready" is printed. A resize sent earlier could be lost, as SIGWINCH is
  // ignored by default, and the child would loop on.
  ASSERT_TRUE(child.wait_for_text("ready"));
  child.resize({30, 100});
  const std::optional<int> status = child.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(describe_status(*status), "exit 0");
  // stty prints rows before columns, on row 2 because "ready" took row 1.
  EXPECT_EQ(child.screen().row(2), "30 100");
}

TEST(Harness, APipedChildGetsAllItsInputWhetherItsOutputIsKeptOrNot) {
  // Far more than a pipe holds, so it goes in as the child reads.
  std::string lines;
  for (int line = 0; line < 100000; ++line) lines += "k\n";
  for (bool keep_output : {true, false}) {
    // wc counts until end of input, so the child finishes only once its input is closed. The
    // closing test turns the count into the exit status, which still proves that all 200,000 bytes
    // arrived when the output is dropped.
    const harness::PipedResult run =
        harness::run_piped(shell("n=$(wc -l); echo $n; [ $n -eq 100000 ]"),
                           {.input = lines, .keep_output = keep_output});
    ASSERT_TRUE(run.status) << keep_output;
    EXPECT_EQ(describe_status(*run.status), "exit 0") << keep_output;
    EXPECT_EQ(run.output, keep_output ? "100000\n" : "");
  }
}

}  // namespace
}  // namespace mudfangs::e2e
