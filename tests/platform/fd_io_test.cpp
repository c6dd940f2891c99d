#include "platform/fd_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace mudfangs {
namespace {

class Descriptor : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
  void TearDown() override {
    for (int fd : ends_) {
      if (fd >= 0) close(fd);
    }
  }
  static void set_non_blocking(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
  }
  // Everything the pipe holds now.
  std::string drain() {
    set_non_blocking(ends_[0], true);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(ends_[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  int ends_[2] = {-1, -1};
};

// Far more than a pipe holds, to a non-blocking end whose reader takes its time: every byte
// arrives, EAGAIN being waited out rather than taken for a failure.
TEST_F(Descriptor, WriteAllWaitsOutANonBlockingDescriptorThatIsFull) {
  const std::string text(1 << 20, 'x');
  std::string received;
  std::thread reader([&] {
    char buffer[512];
    for (ssize_t n; (n = read(ends_[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  set_non_blocking(ends_[1], true);
  const bool written = write_all(ends_[1], text);
  close(ends_[1]);
  ends_[1] = -1;
  reader.join();
  EXPECT_TRUE(written) << std::strerror(errno);
  EXPECT_EQ(received.size(), text.size());
}

// What a signal handler writes to a terminal nobody reads: what fits goes, the rest is dropped,
// and the descriptor (shared with whoever started the game) is blocking again afterwards.
TEST_F(Descriptor, WriteWithoutWaitingTakesWhatFitsAndNeverBlocks) {
  set_non_blocking(ends_[1], true);
  std::string held;
  const std::string block(4096, 'b');
  while (write(ends_[1], block.data(), block.size()) > 0) held += block;
  set_non_blocking(ends_[1], false);
  write_without_waiting(ends_[1], "restore");  // full: nothing goes, and no wait
  EXPECT_EQ(fcntl(ends_[1], F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(drain(), held);
  write_without_waiting(ends_[1], "restore");
  EXPECT_EQ(drain(), "restore");
}

}  // namespace
}  // namespace mudfangs
