#pragma once

// What /proc tells of a process, for the harness, the tests and the benchmark probe alike.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace mudfangs::harness {

// The text of /proc/PID/NAME, empty once the process is gone (which it may be halfway through
// the read).
std::string read_proc(pid_t pid, const char* name);
// The state letter of /proc/PID/stat (R, S, T, Z...), or 0 once the process is gone.
char state_of(pid_t pid);
// The parent from /proc/PID/stat, or -1 once the process is gone.
pid_t parent_of(pid_t pid);
// The number of a line "KEY: N ..." of /proc/PID/status (VmHWM, in kB), or 0 when it is missing.
long status_number(pid_t pid, std::string_view key);

}  // namespace mudfangs::harness
