// Input from a pipe or /dev/null: the full screen asked for into a pipe, and drawn on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "e2e/model.hpp"

namespace mudfangs::e2e {
namespace {

struct PipeCase {
  const char* name;
  std::optional<std::string> input;  // nothing for /dev/null
  std::string model_keys;
  std::pair<int, int> cursor;  // after the game, for the shell: below the last row used
};

void PrintTo(const PipeCase& pipe_case, std::ostream* out) {
  *out << pipe_case.name;
}

class PipedInput : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipedInput, EndsWithStatusZeroAndItsOutputReplaysAsTheModel) {
  // The full screen, asked for, into a pipe.
  const harness::PipedResult run =
      harness::run_piped({.args = {"--screen"}}, {.input = GetParam().input});
  ASSERT_TRUE(run.status);
  EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0);
  Emulator screen;
  screen.feed(run.output);
  EXPECT_TRUE(matches(screen, model_after(GetParam().model_keys).screen, false));
  EXPECT_EQ(screen.cursor(), GetParam().cursor);
}

// The same input into the game drawing on a terminal.
TEST_P(PipedInput, OnATerminalEndsWithStatusZeroHavingShownWhatTheModelHolds) {
  const std::optional<std::string>& input = GetParam().input;
  int in[2] = {-1, -1};
  if (input) {
    ASSERT_EQ(pipe(in), 0);
  }
  PtySession game({.in_child = [&] {
    const int fd = input ? in[0] : open("/dev/null", O_RDONLY);
    dup2(fd, STDIN_FILENO);
    if (input) {
      close(in[0]);
      close(in[1]);
    }
  }});
  if (input) {
    close(in[0]);
    [[maybe_unused]] const ssize_t written = write(in[1], input->data(), input->size());
    close(in[1]);
  }
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_status(*status);
  EXPECT_TRUE(matches(game.screen(), model_after(GetParam().model_keys).screen, false));
  EXPECT_EQ(game.screen().cursor(), GetParam().cursor);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PipedInput,
    ::testing::Values(PipeCase{"three_quits", "3\n", "3\r", {15, 1}},
                      PipeCase{"dev_null_ends_at_the_first_prompt", std::nullopt, "", {15, 1}},
                      PipeCase{"cr_lf_and_lone_cr_are_one_enter_each",
                               "2\r\n\r4\n\r\n3\r\n",
                               "2\r\r4\r\r3\r",
                               {15, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mudfangs::e2e
