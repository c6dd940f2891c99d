// Whatever the terminal, the signals and the descriptors are handed over in, the game works or
// says plainly why it cannot, and hands them back as it found them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"
#include "support/opening_keys.hpp"
#include "support/proc.hpp"

namespace mudfangs::e2e {
namespace {

// Ends with exit status code and exactly one of these lines on standard error.
void expect_failure(PtySession& game, int code, const std::vector<std::string>& lines) {
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << "still running\n" << game.screen().dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == code) << describe_status(*status);
  const std::string said = game.stderr_text();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return said == line + "\n";
  })) << said;
}

void expect_failure(PtySession& game, int code, const std::string& line) {
  expect_failure(game, code, std::vector<std::string>{line});
}

// The one line of a game whose standard output failed with this error.
std::string cannot_write(int error) {
  return std::string("mudfangs: cannot write standard output: ") + std::strerror(error);
}

struct Stop {
  const char* name;
  std::function<void(PtySession&)> stop;  // leaves the game stopped, the shell in the foreground
};

void PrintTo(const Stop& stop, std::ostream* out) {
  *out << stop.name;
}

void stopped(PtySession& game) {
  ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

void ctrl_z(PtySession& game) {
  game.type("\x1a");
  stopped(game);
}

bool game_stopped(const PtySession& game) {
  return harness::state_of(game.game_pid()) == 'T';
}

void ctrl_z_bg(PtySession& game) {
  ctrl_z(game);
  game.type("bg\r");
  ASSERT_TRUE(game.wait_for_text("[running]")) << game.screen().dump();
  // In the background the game stops again, as a job that wants its terminal does, and leaves the
  // shell's terminal alone.
  EXPECT_TRUE(game.wait_for([&] { return game_stopped(game); }));
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

// Resumed in the background once more, and a stop signal after it, before fg comes.
void stopped_in_the_background(PtySession& game, int signal_number) {
  ctrl_z_bg(game);
  game.send_signal(SIGCONT);
  game.send_signal(signal_number);
  EXPECT_TRUE(game.wait_for([&] { return game_stopped(game); }));
}

class JobControl : public ::testing::TestWithParam<Stop> {};

TEST_P(JobControl, TheGameIsBackInRawModeAndRedrawnOnceInTheForegroundAgain) {
  PtySession game({.shell = Shell::job_control});
  game.type("2");
  ASSERT_TRUE(wait_for_model(game, model_of("2")));
  GetParam().stop(game);
  game.type("fg\r");
  ASSERT_TRUE(wait_for_model(game, model_of("2")));
  EXPECT_FALSE(game.settings_now().c_lflag & (ICANON | ECHO));

  // Read raw: each key echoed once by the game, an arrow key dropped, Ctrl-D the end of input.
  game.type(
      "\x7f"
      "4\x1b[A\r");
  ASSERT_TRUE(wait_for_model(game, model_of("4\r")));
  game.type("\x04");
  expect_clean_end(game);
}

// In the foreground a stop for touching the terminal from the background acts as Ctrl-Z.
void stopped_by(PtySession& game, int signal_number) {
  game.send_signal(signal_number);
  stopped(game);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, JobControl,
    ::testing::Values(
        Stop{"ctrl_z", ctrl_z}, Stop{"ctrl_z_then_bg", ctrl_z_bg},
        Stop{"ctrl_z_bg_then_sigttin",
             [](PtySession& g) { stopped_in_the_background(g, SIGTTIN); }},
        Stop{"ctrl_z_bg_then_sigttou",
             [](PtySession& g) { stopped_in_the_background(g, SIGTTOU); }},
        Stop{"sigttou_in_the_foreground", [](PtySession& g) { stopped_by(g, SIGTTOU); }},
        Stop{"sigttin_in_the_foreground", [](PtySession& g) { stopped_by(g, SIGTTIN); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(IgnoredSignals, StayIgnored) {
  PtySession game({.in_child = [] {
    for (int signal_number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM})
      std::signal(signal_number, SIG_IGN);
  }});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  game.type("\x03\x1c");  // Ctrl-C and Ctrl-backslash
  for (int signal_number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) game.send_signal(signal_number);
  game.type("2\r");
  ASSERT_TRUE(wait_for_model(game, model_of("2\r")));
  game.type("\r3\r");
  expect_clean_end(game);
}

// Those the game catches only once it waits for input stay ignored too, one sent before that
// (as the raw mode is set) included.
TEST(IgnoredSignals, CaughtLaterStayIgnored) {
  const std::vector<int> ignored = {SIGUSR1, SIGALRM, SIGRTMIN + 3};
  harness::Launch launch = with_fault("usr1-at-raw");
  launch.in_child = [&ignored] {
    for (int signal_number : ignored) std::signal(signal_number, SIG_IGN);
  };
  PtySession game(launch);
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  for (int signal_number : ignored) game.send_signal(signal_number);
  game.type("2\r");
  ASSERT_TRUE(wait_for_model(game, model_of("2\r")));
  game.type("\r3\r");
  expect_clean_end(game);
}

struct Input {
  const char* name;
  std::function<void()> hand_over;  // in the child: what standard input becomes
  int error;
};

void PrintTo(const Input& input, std::ostream* out) {
  *out << input.name;
}

class FailingInput : public ::testing::TestWithParam<Input> {};

TEST_P(FailingInput, EndsWithStatusOneAndSaysSoOnceTheTerminalIsHandedBack) {
  PtySession game({.stderr_apart = true, .in_child = GetParam().hand_over});
  expect_failure(
      game, 1,
      std::string("mudfangs: cannot read standard input: ") + std::strerror(GetParam().error));
  EXPECT_TRUE(matches(game.screen(), model_of(""), false));  // the title drawn before the read
  expect_terminal_handed_back(game);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FailingInput,
                         ::testing::Values(Input{"a_directory",
                                                 [] {
                                                   const int fd = open("/", O_RDONLY);
                                                   dup2(fd, STDIN_FILENO);
                                                   close(fd);
                                                 },
                                                 EISDIR},
                                           Input{"closed", [] { close(STDIN_FILENO); }, EBADF}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct Output {
  const char* name;
  std::vector<std::string> args;
  std::function<void()> hand_over;  // in the child: what standard output becomes
  int error;
};

void PrintTo(const Output& output, std::ostream* out) {
  *out << output.name;
}

void output_to(const char* path) {
  const int fd = open(path, O_WRONLY);
  dup2(fd, STDOUT_FILENO);
  close(fd);
}

void output_to_a_pipe_nobody_reads() {
  int ends[2];
  if (pipe(ends) != 0) _exit(126);
  close(ends[0]);
  dup2(ends[1], STDOUT_FILENO);
  close(ends[1]);
}

class FailingOutput : public ::testing::TestWithParam<Output> {};

// The keyboard is still the terminal: it is handed back as it was, with one line saying why.
TEST_P(FailingOutput, EndsAtTheFirstFailedWriteWithStatusOneAndSaysWhy) {
  PtySession game(
      {.args = GetParam().args, .stderr_apart = true, .in_child = GetParam().hand_over});
  expect_failure(game, 1, cannot_write(GetParam().error));
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FailingOutput,
    ::testing::Values(
        Output{"plain_to_a_full_device", {}, [] { output_to("/dev/full"); }, ENOSPC},
        Output{"plain_to_a_closed_pipe", {}, output_to_a_pipe_nobody_reads, EPIPE},
        Output{"screen_to_a_full_device", {"--screen"}, [] { output_to("/dev/full"); }, ENOSPC},
        Output{"screen_to_a_closed_pipe", {"--screen"}, output_to_a_pipe_nobody_reads, EPIPE}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(OutputToAFile, LeavesTheKeyboardsTerminalInItsOwnLineMode) {
  PtySession game({.in_child = [] { output_to("/dev/null"); }});
  game.type("3");
  ASSERT_TRUE(game.wait_for_text("3")) << "the terminal's own echo\n" << game.screen().dump();
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  game.type("\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_status(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

// Closed under a game that ignores its hang-up: at full size, and while the message that the
// window is too small stands, when nothing is read.
TEST(GoneTerminal, UnderNohupTheGameEndsWithStatusOneAndSaysWhy) {
  for (const Window window : {Window{25, 80}, Window{24, 79}}) {
    SCOPED_TRACE(std::to_string(window.cols) + "x" + std::to_string(window.rows));
    PtySession game(
        {.window = window, .stderr_apart = true, .in_child = [] { std::signal(SIGHUP, SIG_IGN); }});
    if (window.rows == 25) {
      ASSERT_TRUE(wait_for_model(game, model_of("")));
    } else {
      ASSERT_TRUE(game.wait_for_text("Please make it larger.")) << game.screen().dump();
    }
    game.hang_up();
    // The kernel hangs the terminal up a moment after its other side closes: a read in between
    // fails, one after it finds the end and the write that follows fails.
    expect_failure(game, 1,
                   {cannot_write(EIO),
                    std::string("mudfangs: cannot read standard input: ") + std::strerror(EIO)});
  }
}

// A descriptor that takes nothing and reports no error: a failed write, not one to try for ever.
TEST(ZeroByteWrites, AreFailedWritesOnTheTerminalInPlainLinesAndInTheStore) {
  for (const char* mode : {"--screen", "--plain"}) {
    SCOPED_TRACE(mode);
    harness::Launch launch = with_fault("write-zero");
    launch.args = {mode};
    launch.stderr_apart = true;
    PtySession game(launch);
    expect_failure(game, 1, cannot_write(EIO));
    EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  }
  harness::Launch launch = with_fault("write-zero-file");
  launch.args = {"--plain"};
  PtySession game(launch);
  // The save fails once the cell is shown and the game waits; the next room prompt says so.
  game.type(harness::facts::into_the_cell);
  ASSERT_TRUE(game.wait_for_text("but the gate is shut and locked")) << game.screen().dump();
  game.type("s\r\r");
  EXPECT_TRUE(game.wait_for_text(std::string("Progress cannot be saved: ") + std::strerror(EIO)))
      << game.screen().dump();
}

TEST(DrawingTerminal, PipedInputIntoASmallTerminalWaitsForItToBeLargeEnough) {
  int in[2] = {-1, -1};
  ASSERT_EQ(pipe(in), 0);
  PtySession game({.window = {20, 70}, .in_child = [&] {
                     dup2(in[0], STDIN_FILENO);
                     close(in[0]);
                     close(in[1]);
                   }});
  close(in[0]);
  const std::string keys = "2\r";
  ASSERT_EQ(write(in[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  ASSERT_TRUE(game.wait_for_text("Please make it larger.")) << game.screen().dump();
  game.resize({25, 80});
  ASSERT_TRUE(wait_for_model(game, model_of(keys)));
  close(in[1]);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_status(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

TEST(DrawingTerminal, ANonBlockingTerminalIsWaitedOnNotTakenForTheEnd) {
  PtySession game({.in_child = [] {
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  }});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  game.type("2\r");
  ASSERT_TRUE(wait_for_model(game, model_of("2\r")));
  game.type("\r3\r");
  expect_clean_end(game);
}

}  // namespace
}  // namespace mudfangs::e2e
