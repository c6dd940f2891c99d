// A terminal or a pipe that stops taking the game's output, or hands it descriptors left
// non-blocking: the game waits for them without spinning or failing, and signals still act.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"
#include "e2e/processes.hpp"

namespace mudfangs::e2e {
namespace {

using harness::Launch;

void non_blocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// How many descriptors the poll the game sleeps in watches, or -1 when it sleeps in no poll.
long polled_descriptors(pid_t pid) {
  if (sleeping_in(pid) != SYS_poll) return -1;
  std::istringstream call(read_proc(pid, "syscall"));
  long number = 0;
  std::string fds;
  long count = -1;
  call >> number >> fds >> std::hex >> count;
  return count;
}

// Where the game waits for keys: in ppoll, or without it in poll on the input and the pipe its
// signal handlers write to.
bool waiting_for_keys(pid_t pid) {
  return sleeping_in(pid) == SYS_ppoll || polled_descriptors(pid) == 2;
}

enum class Blocked { in_write, in_poll };

// Resizes the window again and again while nothing reads the terminal, each resize a whole
// redraw, until the game sleeps where it was asked to: in a write the terminal takes no more of,
// or in the poll on the output alone that waits for it to take more.
bool fill_the_terminal(PtySession& game, Blocked where) {
  const pid_t pid = game.game_pid();
  const auto blocked = [&] {
    return where == Blocked::in_write ? sleeping_in(pid) == SYS_write
                                      : polled_descriptors(pid) == 1;
  };
  for (int i = 0; i < 1000; ++i) {
    game.resize(i % 2 == 0 ? Window{25, 81} : Window{25, 80});
    bool now_blocked = false;
    // Drawn in full, and waiting for keys again; or blocked.
    if (!poll_until([&] {
          now_blocked = blocked();
          return now_blocked || waiting_for_keys(pid);
        })) {
      return false;
    }
    if (now_blocked) return true;
  }
  return false;
}

// Once the game is gone, everything it left in the terminal is read: a pump that brings nothing
// more finds it empty.
void read_what_is_left(PtySession& game) {
  std::size_t seen = std::string::npos;
  game.wait_for([&] {
    const bool quiet = game.output().size() == seen;
    seen = game.output().size();
    return quiet;
  });
}

TEST(BlockedOutput, AFatalSignalStillEndsTheGameAndHandsTheModesBack) {
  PtySession game;
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  ASSERT_TRUE(fill_the_terminal(game, Blocked::in_write));
  game.send_signal(SIGTERM);
  // Nothing is read meanwhile: the game must die with its output still blocked.
  EXPECT_TRUE(poll_until([&] { return state_of(game.game_pid()) == 'Z'; }));
  read_what_is_left(game);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << describe_status(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

TEST(BlockedOutput, CtrlZStillStopsTheGameAndFgBringsItBack) {
  PtySession game({.shell = Shell::job_control});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  ASSERT_TRUE(fill_the_terminal(game, Blocked::in_write));
  game.send_signal(SIGTSTP);
  EXPECT_TRUE(poll_until([&] { return state_of(game.game_pid()) == 'T'; }));
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
  game.type("fg\r");
  game.resize({25, 80});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  EXPECT_FALSE(game.settings_now().c_lflag & (ICANON | ECHO));
  game.type("2\r");
  ASSERT_TRUE(wait_for_model(game, model_of("2\r")));
  game.type("\x04");
  expect_clean_end(game);
}

// Full screen on a terminal left non-blocking: a reader too slow for the redraws is waited for,
// and so is a typist too slow for the reads.
TEST(NonBlockingTerminal, TheScreenWaitsForASlowReaderAndASlowTypist) {
  PtySession game({.in_child = [] { non_blocking(STDOUT_FILENO); }});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  ASSERT_TRUE(fill_the_terminal(game, Blocked::in_poll));
  game.resize({25, 80});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  game.type("2\r");
  ASSERT_TRUE(wait_for_model(game, model_of("2\r")));
  game.type("\r3\r");
  expect_clean_end(game);
}

TEST(NonBlockingTerminal, PlainLinesWaitForEachTypedLine) {
  PtySession game({.args = {"--plain"}, .in_child = [] { non_blocking(STDIN_FILENO); }});
  ASSERT_TRUE(game.wait_for_text("Which do you choose?")) << game.screen().dump();
  ASSERT_TRUE(poll_until([&] { return sleeping_in(game.game_pid()) == SYS_poll; }));
  game.type("4\r");
  ASSERT_TRUE(game.wait_for_text("Press Enter.")) << game.screen().dump();
  ASSERT_TRUE(poll_until([&] { return sleeping_in(game.game_pid()) == SYS_poll; }));
  game.type("\r3\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_status(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

std::string read_everything(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

int unread(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

// Plain lines on pipes left non-blocking for the game: the first line comes only once the game
// waits for it, and the rest of the game's output (far more than the one page the output pipe
// holds) is read only once the game waits for that pipe.
TEST(NonBlockingPipes, PlainLinesWaitForASlowWriterAndASlowReader) {
  std::string rest;
  for (int i = 0; i < 10; ++i) rest += "4\n\n";
  rest += "3\n";
  const std::string lines = "2\n\n" + rest;
  const harness::PipedResult expected = harness::run_piped({}, {.input = lines});
  ASSERT_TRUE(expected.status);
  ASSERT_GT(expected.output.size(), 2u * 4096) << "too little to fill the pipe";

  const test::TempFolder home;
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  ASSERT_TRUE(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0);
  ASSERT_GE(fcntl(out[0], F_SETPIPE_SZ, 4096), 0);
  non_blocking(in[0]);
  non_blocking(out[1]);
  Launch piped;
  piped.in_child = [&] {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
  };
  const pid_t child = harness::start_child(piped, home.path());
  close(in[0]);
  close(out[1]);
  // The title fits in the pipe; the game then waits for its first line.
  EXPECT_TRUE(poll_until([&] { return sleeping_in(child) == SYS_poll && unread(out[0]) > 0; }));
  ASSERT_EQ(write(in[1], "2\n\n", 3), 3);
  ASSERT_EQ(write(in[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  close(in[1]);
  // Every line is in: the game can only wait for the output pipe now.
  EXPECT_TRUE(poll_until([&] { return sleeping_in(child) == SYS_poll && unread(out[0]) > 0; }));
  const std::string written = read_everything(out[0]);
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_status(status);
  EXPECT_EQ(written, expected.output);
}

}  // namespace
}  // namespace mudfangs::e2e
