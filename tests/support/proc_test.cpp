/*
 * Checks the /proc readers against live processes: a forked child that renames and stops itself
 * and is then killed and reaped, and the test process's own status.
 */
#include "support/proc.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "support/pty_session.hpp"

namespace mudfangs::harness {
namespace {

// Looks about once a millisecond until the state letter matches, and gives false once
// deadline_seconds have passed.
bool comes_to_state(pid_t pid, char state) {
  const auto start = std::chrono::steady_clock::now();
  while (state_of(pid) != state) {
    if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(deadline_seconds))
      return false;
    ::poll(nullptr, 0, 1);
  }
  return true;
}

// A name may look like the fields after it: only the last ')' ends it.
TEST(TheProcReader, ReadsTheStateAndParentWhateverTheProcessIsNamed) {
  for (const char* name : {"plain", "a) Z (b", "x) R 1 (", ")", "a b"}) {
    SCOPED_TRACE(name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child takes its name before it stops, so a state of 'T' also tells the parent that the
    // name is in place.
    if (child == 0) {
      ::prctl(PR_SET_NAME, name);
      ::raise(SIGSTOP);
      std::_Exit(0);
    }
    EXPECT_TRUE(comes_to_state(child, 'T'));
    EXPECT_EQ(parent_of(child), ::getpid());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(state_of(child), 0);  // reaped
    EXPECT_EQ(parent_of(child), -1);
  }
}

TEST(TheProcReader, ReadsANumberOfTheStatusFile) {
  EXPECT_GT(status_number(::getpid(), "VmHWM"), 0);
  EXPECT_EQ(status_number(::getpid(), "NoSuchKey"), 0);
}

}  // namespace
}  // namespace mudfangs::harness
