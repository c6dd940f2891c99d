#pragma once

// What /proc tells of a running game, for the tests that must see it stopped, asleep in a call or
// gone without reading anything of what it writes meanwhile.

#include <sys/types.h>

#include <functional>
#include <vector>

#include "support/proc.hpp"

namespace mudfangs::e2e {

using harness::parent_of;
using harness::read_proc;
using harness::state_of;

// The system call it sleeps in (from /proc/PID/syscall), or -1 while it runs.
long sleeping_in(pid_t pid);
std::vector<pid_t> children_of(pid_t pid);
// Polls the condition until it holds or the harness's deadline passes, touching nothing else.
bool poll_until(const std::function<bool()>& ready);

}  // namespace mudfangs::e2e
