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

TEST(PipedInput, ThreeQuitsWithTheTitleMenuAndTheTypedAnswerShown) {
  const Piped run = run_piped("3\n");
  ASSERT_TRUE(run.status);
  EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0);
  Emulator screen;
  screen.feed(run.output);
  EXPECT_TRUE(screen.matches(model_after("3\r").screen));
  EXPECT_EQ(screen.row(14), "Which do you choose? 3");
}

TEST(PipedInput, DevNullEndsTheGameAtTheFirstPrompt) {
  const Piped run = run_piped(std::nullopt);
  ASSERT_TRUE(run.status);
  EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0);
  Emulator screen;
  screen.feed(run.output);
  EXPECT_TRUE(screen.matches(model_after("").screen, false));
  EXPECT_EQ(screen.cursor(), (std::pair{15, 1}));  // below the prompt, for the shell
}

TEST(PipedInput, CrLfAndLoneCrAreOneEnterEach) {
  const Piped run = run_piped("2\r\n\r4\n\r\n3\r\n");
  ASSERT_TRUE(run.status);
  EXPECT_TRUE(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0);
  Emulator screen;
  screen.feed(run.output);
  EXPECT_TRUE(screen.matches(model_after("2\r\r4\r\r3\r").screen));
}

}  // namespace
}  // namespace mudfangs::e2e
