// Whatever the terminal, the signals and the descriptors are handed over in, the game works or
// says plainly why it cannot, and hands them back as it found them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"
#include "e2e/pty_game.hpp"

namespace mudfangs::e2e {
namespace {

Screen model_of(std::string_view keys) {
  return model_after(keys).screen;
}

// A folder of one test's own: the game's home, and the file its standard error goes to.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mudfangs-e2e-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp";
    dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // In the child: HOME and XDG_STATE_HOME here, standard error into a file.
  void enter() const {
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_STATE_HOME", dir_.c_str(), 1);
    const int fd = open(errors_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  std::string errors() const {
    std::ifstream file(errors_path());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::string errors_path() const { return dir_ + "/stderr"; }
  std::string dir_;
};

// Ends with exit status code and exactly this one line on standard error.
void expect_failure(PtyGame& game, const Scratch& scratch, int code, const std::string& line) {
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << "still running\n" << game.screen().dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == code) << describe(*status);
  EXPECT_EQ(scratch.errors(), line + "\n");
}

struct Stop {
  const char* name;
  std::function<void(PtyGame&)> stop;  // leaves the game stopped, the shell in the foreground
};

void PrintTo(const Stop& stop, std::ostream* out) {
  *out << stop.name;
}

void stopped(PtyGame& game) {
  ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

void ctrl_z(PtyGame& game) {
  game.type("\x1a");
  stopped(game);
}

void ctrl_z_bg(PtyGame& game) {
  ctrl_z(game);
  game.type("bg\r");
  ASSERT_TRUE(game.wait_for_text("[running]")) << game.screen().dump();
  // Running in the background, the game leaves the shell's terminal alone.
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

class JobControl : public ::testing::TestWithParam<Stop> {};

TEST_P(JobControl, TheGameIsBackInRawModeAndRedrawnOnceInTheForegroundAgain) {
  PtyGame game({}, Launch::job_shell);
  game.type("2");
  ASSERT_TRUE(game.wait_for_model(model_of("2")));
  GetParam().stop(game);
  game.type("fg\r");
  ASSERT_TRUE(game.wait_for_model(model_of("2")));
  EXPECT_FALSE(game.settings_now().c_lflag & (ICANON | ECHO));

  // Read raw: each key echoed once by the game, an arrow key dropped, Ctrl-D the end of input.
  game.type(
      "\x7f"
      "4\x1b[A\r");
  ASSERT_TRUE(game.wait_for_model(model_of("4\r")));
  game.type("\x04");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  expect_terminal_handed_back(game);
}

INSTANTIATE_TEST_SUITE_P(Stops, JobControl,
                         ::testing::Values(Stop{"ctrl_z", ctrl_z},
                                           Stop{"ctrl_z_then_bg", ctrl_z_bg},
                                           Stop{"ctrl_z_bg_then_sigttin",
                                                [](PtyGame& g) {
                                                  ctrl_z_bg(g);
                                                  g.send_signal(SIGTTIN);
                                                }},
                                           Stop{"ctrl_z_bg_then_sigttou",
                                                [](PtyGame& g) {
                                                  ctrl_z_bg(g);
                                                  g.send_signal(SIGTTOU);
                                                }},
                                           Stop{"sigttou_in_the_foreground",
                                                [](PtyGame& g) {
                                                  g.send_signal(SIGTTOU);
                                                  stopped(g);
                                                }},
                                           Stop{"sigttin_in_the_foreground",
                                                [](PtyGame& g) {
                                                  g.send_signal(SIGTTIN);
                                                  stopped(g);
                                                }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(IgnoredSignals, StayIgnored) {
  PtyGame game({}, Launch::direct, [] {
    for (int signal_number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM})
      std::signal(signal_number, SIG_IGN);
  });
  ASSERT_TRUE(game.wait_for_model(model_of("")));
  game.type("\x03\x1c");  // Ctrl-C and Ctrl-backslash
  for (int signal_number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) game.send_signal(signal_number);
  game.type("2\r");
  ASSERT_TRUE(game.wait_for_model(model_of("2\r")));
  game.type("\r3\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  expect_terminal_handed_back(game);
}

struct Input {
  const char* name;
  std::function<void()> hand_over;  // in the child: what standard input becomes
  std::string error;
};

void PrintTo(const Input& input, std::ostream* out) {
  *out << input.name;
}

class FailingInput : public ::testing::TestWithParam<Input> {};

TEST_P(FailingInput, EndsWithStatusOneAndSaysSoOnceTheTerminalIsHandedBack) {
  Scratch scratch;
  PtyGame game({}, Launch::direct, [&] {
    scratch.enter();
    GetParam().hand_over();
  });
  expect_failure(game, scratch, 1, "mudfangs: cannot read standard input: " + GetParam().error);
  EXPECT_TRUE(game.screen().matches(model_of(""), false));  // the title drawn before the read
  expect_terminal_handed_back(game);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FailingInput,
                         ::testing::Values(Input{"a_directory",
                                                 [] {
                                                   const int fd = open("/", O_RDONLY);
                                                   dup2(fd, STDIN_FILENO);
                                                   close(fd);
                                                 },
                                                 "Is a directory"},
                                           Input{"closed", [] { close(STDIN_FILENO); },
                                                 "Bad file descriptor"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct Output {
  const char* name;
  std::function<void()> hand_over;  // in the child: what standard output becomes
};

void PrintTo(const Output& output, std::ostream* out) {
  *out << output.name;
}

class OutputNotATerminal : public ::testing::TestWithParam<Output> {};

// The keyboard is still the terminal: it must not be left raw, unechoed and unexplained.
TEST_P(OutputNotATerminal, SaysSoAndLeavesTheKeyboardsTerminalAlone) {
  Scratch scratch;
  PtyGame game({}, Launch::direct, [&] {
    scratch.enter();
    GetParam().hand_over();
  });
  expect_failure(game, scratch, 2, "mudfangs: standard output is not a terminal");
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputNotATerminal,
                         ::testing::Values(Output{"a_full_device",
                                                  [] {
                                                    const int fd = open("/dev/full", O_WRONLY);
                                                    dup2(fd, STDOUT_FILENO);
                                                    close(fd);
                                                  }},
                                           Output{"a_pipe_closed_at_its_end",
                                                  [] {
                                                    int ends[2];
                                                    if (pipe(ends) != 0) _exit(126);
                                                    close(ends[0]);
                                                    dup2(ends[1], STDOUT_FILENO);
                                                    close(ends[1]);
                                                  }},
                                           Output{"a_file",
                                                  [] {
                                                    const int fd = open("/dev/null", O_WRONLY);
                                                    dup2(fd, STDOUT_FILENO);
                                                    close(fd);
                                                  }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FailingOutput, ATerminalGoneUnderNohupEndsWithStatusOneAndSaysWhy) {
  Scratch scratch;
  PtyGame game({}, Launch::direct, [&] {
    scratch.enter();
    std::signal(SIGHUP, SIG_IGN);
  });
  ASSERT_TRUE(game.wait_for_model(model_of("")));
  game.hang_up();
  expect_failure(game, scratch, 1, "mudfangs: cannot write standard output: Input/output error");
}

TEST(DrawingTerminal, PipedInputIntoASmallTerminalWaitsForItToBeLargeEnough) {
  int in[2] = {-1, -1};
  ASSERT_EQ(pipe(in), 0);
  PtyGame game({20, 70}, Launch::direct, [&] {
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    close(in[1]);
  });
  close(in[0]);
  const std::string keys = "2\r";
  ASSERT_EQ(write(in[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  ASSERT_TRUE(game.wait_for_text("Please make it larger.")) << game.screen().dump();
  game.resize({25, 80});
  ASSERT_TRUE(game.wait_for_model(model_of(keys)));
  close(in[1]);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

TEST(DrawingTerminal, ANonBlockingTerminalIsWaitedOnNotTakenForTheEnd) {
  PtyGame game({}, Launch::direct,
               [] { fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK); });
  ASSERT_TRUE(game.wait_for_model(model_of("")));
  game.type("2\r");
  ASSERT_TRUE(game.wait_for_model(model_of("2\r")));
  game.type("\r3\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  expect_terminal_handed_back(game);
}

}  // namespace
}  // namespace mudfangs::e2e
