// With no terminal at all: input from a pipe or /dev/null, output to a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "e2e/model.hpp"
#include "e2e/pty_game.hpp"

namespace mudfangs::e2e {
namespace {

struct Piped {
  std::optional<int> status;  // nothing when the game had not ended by the deadline
  std::string output;
};

// Runs the game with this input on a pipe (or /dev/null when there is none) and collects all
// it writes.
Piped run_piped(const std::optional<std::string>& input) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  if ((input && pipe(in) != 0) || pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    const int stdin_fd = input ? in[0] : open("/dev/null", O_RDONLY);
    dup2(stdin_fd, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]}) {
      if (fd >= 0) close(fd);
    }
    exec_game();
  }
  close(out[1]);
  if (input) {
    close(in[0]);
    [[maybe_unused]] const ssize_t written = write(in[1], input->data(), input->size());
    close(in[1]);
  }
  Piped result;
  const auto start = std::chrono::steady_clock::now();
  const auto late = [&] {
    return std::chrono::steady_clock::now() - start > std::chrono::seconds(30);
  };
  for (;;) {
    pollfd fd{out[0], POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) {
      char buffer[4096];
      const ssize_t count = read(out[0], buffer, sizeof buffer);
      if (count <= 0) break;
      result.output.append(buffer, static_cast<std::size_t>(count));
    }
    if (late()) break;
  }
  close(out[0]);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (late()) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return result;
    }
    usleep(10000);
  }
  result.status = status;
  return result;
}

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
  const Piped run = run_piped(GetParam().input);
  ASSERT_TRUE(run.status);
  EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0);
  Emulator screen;
  screen.feed(run.output);
  EXPECT_TRUE(screen.matches(model_after(GetParam().model_keys).screen, false));
  EXPECT_EQ(screen.cursor(), GetParam().cursor);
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
