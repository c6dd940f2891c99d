/* Preloaded into the game by the saved-game tests to stand for a disk that fails it. With
   MUDFANGS_FAULT=full every write to a file other than the standard streams fails with ENOSPC, as
   on a full disk; with MUDFANGS_FAULT=read-only every open that could create or change a file,
   and every rename and unlink, fails with EROFS, as on a read-only file system; with
   MUDFANGS_FAULT=no-inodes every open that would create a file fails with ENOSPC, as on a file
   system with no inodes left; with MUDFANGS_FAULT=folder-sync every fsync of a folder fails with
   EIO, and with MUDFANGS_FAULT=data-sync every fsync of a plain file (the new save's data).
   With MUDFANGS_FAULT=second-signal, a SIGTERM comes the moment standard output is made
   non-blocking, as a second signal can while a handler hands the terminal back; with
   MUDFANGS_FAULT=signal-in-drain, a SIGTERM comes as the terminal's line mode is put back after
   its output drains, as it can on a line slow to drain. With MUDFANGS_FAULT=stop-after-wait, the
   first wait that finds a terminal's input ready is followed by what Ctrl-Z does there: the input
   emptied and SIGTSTP, before the game can read. With MUDFANGS_FAULT=signal-at-raw (or
   signal-at-raw-again), SIGTERM (SIGINT) comes the moment the terminal's raw mode is set for the
   first (second) time, and with MUDFANGS_FAULT=usr1-at-raw, SIGUSR1 the first time. With
   MUDFANGS_FAULT=write-zero every write to standard output, and with
   MUDFANGS_FAULT=write-zero-file every write to a file other than the standard streams, takes
   nothing and returns 0. With MUDFANGS_TRACE=FILE, whatever the fault, one letter is appended to
   FILE for each call that reads keys (r: a read of standard input that got bytes), shows them (w:
   a write to standard output), saves (s: a write to any other file, an fsync, a rename) or makes
   a file (c: an open that may create it), in the order they were made. The game itself reads no
   such variable; only this shim does. */
#define _GNU_SOURCE /* for RTLD_NEXT */ /* NOLINT(bugprone-reserved-identifier) */
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

static int fault_is(const char* name) {
  const char* fault = getenv("MUDFANGS_FAULT");
  return fault && strcmp(fault, name) == 0;
}

static void* next(const char* name) {
  return dlsym(RTLD_NEXT, name);
}

static int trace_fd = -1;

static ssize_t real_write(int fd, const void* data, size_t size) {
  ssize_t (*real)(int, const void*, size_t) = NULL;
  void* found = next("write");
  memcpy(&real, &found, sizeof found);
  return real(fd, data, size);
}

static void trace(char event) {
  const char* path = getenv("MUDFANGS_TRACE");
  if (!path) return;
  if (trace_fd < 0) {
    int (*real)(const char*, int, ...) = NULL;
    void* found = next("open");
    memcpy(&real, &found, sizeof found);
    trace_fd = real(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  }
  if (trace_fd >= 0) real_write(trace_fd, &event, 1);
}

static int refused(int flags) {
  return fault_is("read-only") && (flags & (O_CREAT | O_WRONLY | O_RDWR | O_TRUNC));
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): libc's own names */
ssize_t write(int fd, const void* data, size_t size) {
  if (fd == trace_fd) return real_write(fd, data, size);
  if (fd > STDERR_FILENO) trace('s');
  if (fd > STDERR_FILENO && fault_is("full")) {
    errno = ENOSPC;
    return -1;
  }
  if (size > 0 && ((fd == STDOUT_FILENO && fault_is("write-zero")) ||
                   (fd > STDERR_FILENO && fault_is("write-zero-file")))) {
    return 0;
  }
  const ssize_t written = real_write(fd, data, size);
  if (fd == STDOUT_FILENO && written > 0) trace('w');
  return written;
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
ssize_t read(int fd, void* buffer, size_t size) {
  ssize_t (*real)(int, void*, size_t) = NULL;
  void* found = next("read");
  memcpy(&real, &found, sizeof found);
  const ssize_t count = real(fd, buffer, size);
  if (fd == STDIN_FILENO && count > 0) trace('r');
  return count;
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int open(const char* path, int flags, ...) {
  int (*real)(const char*, int, ...) = NULL;
  void* found = next("open");
  memcpy(&real, &found, sizeof found);
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(arguments, int) : 0;
  va_end(arguments);
  if (flags & O_CREAT) trace('c');
  if (refused(flags)) {
    errno = EROFS;
    return -1;
  }
  struct stat info;
  if (fault_is("no-inodes") && (flags & O_CREAT) && lstat(path, &info) != 0) {
    errno = ENOSPC;
    return -1;
  }
  return real(path, flags, mode);
}

int fsync(int fd) {
  int (*real)(int) = NULL;
  void* found = next("fsync");
  memcpy(&real, &found, sizeof found);
  trace('s');
  struct stat info;
  if (fault_is("folder-sync") && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  if (fault_is("data-sync") && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int rename(const char* from, const char* to) {
  int (*real)(const char*, const char*) = NULL;
  void* found = next("rename");
  memcpy(&real, &found, sizeof found);
  trace('s');
  if (fault_is("read-only")) {
    errno = EROFS;
    return -1;
  }
  return real(from, to);
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int unlink(const char* path) {
  int (*real)(const char*) = NULL;
  void* found = next("unlink");
  memcpy(&real, &found, sizeof found);
  if (fault_is("read-only")) {
    errno = EROFS;
    return -1;
  }
  return real(path);
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int fcntl(int fd, int command, ...) {
  int (*real)(int, int, ...) = NULL;
  void* found = next("fcntl");
  memcpy(&real, &found, sizeof found);
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*); /* as libc reads it: one word, or none */
  va_end(arguments);
  const int result = real(fd, command, argument);
  if (result == 0 && fault_is("second-signal") && fd == STDOUT_FILENO && command == F_SETFL &&
      ((intptr_t)argument & O_NONBLOCK)) {
    raise(SIGTERM);
  }
  return result;
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int tcsetattr(int fd, int when, const struct termios* modes) {
  int (*real)(int, int, const struct termios*) = NULL;
  void* found = next("tcsetattr");
  memcpy(&real, &found, sizeof found);
  if (fault_is("signal-in-drain") && when == TCSADRAIN && (modes->c_lflag & ICANON)) {
    raise(SIGTERM);
  }
  const int result = real(fd, when, modes);
  static int raw_sets = 0;
  if (result == 0 && !(modes->c_lflag & (ICANON | ECHO))) {
    ++raw_sets;
    if (raw_sets == 1 && fault_is("signal-at-raw")) raise(SIGTERM);
    if (raw_sets == 2 && fault_is("signal-at-raw-again")) raise(SIGINT);
    if (raw_sets == 1 && fault_is("usr1-at-raw")) raise(SIGUSR1);
  }
  return result;
}

/* After the first wait that finds a terminal's input ready: Ctrl-Z, as the terminal would do it. */
static void stop_once_ready(const struct pollfd* fds, nfds_t count, int ready) {
  static int stopped = 0;
  if (stopped || ready <= 0 || !fault_is("stop-after-wait")) return;
  for (nfds_t i = 0; i < count; ++i) {
    if ((fds[i].revents & POLLIN) && isatty(fds[i].fd)) {
      stopped = 1;
      tcflush(fds[i].fd, TCIFLUSH);
      raise(SIGTSTP);
      return;
    }
  }
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int poll(struct pollfd* fds, nfds_t count, int timeout) {
  int (*real)(struct pollfd*, nfds_t, int) = NULL;
  void* found = next("poll");
  memcpy(&real, &found, sizeof found);
  const int ready = real(fds, count, timeout);
  const int saved_errno = errno;
  stop_once_ready(fds, count, ready);
  errno = saved_errno;
  return ready;
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask) {
  int (*real)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*) = NULL;
  void* found = next("ppoll");
  memcpy(&real, &found, sizeof found);
  const int ready = real(fds, count, timeout, mask);
  const int saved_errno = errno;
  stop_once_ready(fds, count, ready);
  errno = saved_errno;
  return ready;
}
