/*
 * Forks a child that becomes the game, with its standard streams redirected, and gathers what it
 * prints. One poll loop feeds the input and drains both outputs together, so neither side waits
 * forever on a full pipe. The loop and the wait that follows share one thirty-second limit, after
 * which the child is killed and the text read so far is returned without a status.
 */
#include "e2e/run_game.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "e2e/pty_game.hpp"

namespace mudfangs::e2e {

Ran run_game(const std::vector<std::string>& args, const std::optional<std::string>& input) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if ((input && pipe(in) != 0) || pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(input ? in[0] : open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // A copy of in[1] left open here would keep the game from ever seeing the end of its own
    // input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
      if (fd >= 0) close(fd);
    }
    exec_game(args);
  }
  // While the parent holds these write ends, its reads can't reach end of file.
  close(out[1]);
  close(err[1]);
  if (input) close(in[0]);
  std::size_t sent = 0;
  if (input) fcntl(in[1], F_SETFL, O_NONBLOCK);
  Ran result;
  const auto start = std::chrono::steady_clock::now();
  const auto late = [&] {
    return std::chrono::steady_clock::now() - start > std::chrono::seconds(30);
  };
  std::vector<pollfd> fds{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {-1, POLLOUT, 0}};
  while ((fds[0].fd >= 0 || fds[1].fd >= 0) && !late()) {
    // poll skips a negative descriptor, so finished input no longer wakes the loop.
    fds[2].fd = input && in[1] >= 0 ? in[1] : -1;
    if (poll(fds.data(), fds.size(), 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[1 << 16];
      const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
      if (count <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
      } else {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(count));
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const ssize_t count = write(in[1], input->data() + sent, input->size() - sent);
      if (count > 0) sent += static_cast<std::size_t>(count);
      // Closing ends the game's input; empty input gets here at once, as 0 == 0.
      if (count < 0 || sent == input->size()) {
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  for (int fd : {in[1], fds[0].fd, fds[1].fd}) {
    if (fd >= 0) close(fd);
  }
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

}  // namespace mudfangs::e2e
