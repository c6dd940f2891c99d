/* Preloaded into the game by mudfangs_measure: as the game comes to wait for standard input (its
   ppoll on it, or the read itself where it reads without polling) it reports how many write calls
   and bytes went to standard output since it last waited, on the descriptor named by
   MUDFANGS_EVENTS_FD, and it counts the saves made and the bytes read from standard input
   (below). The game itself reads no
   environment; only this shim does. */
#define _GNU_SOURCE /* for RTLD_NEXT */ /* NOLINT(bugprone-reserved-identifier) */
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_read)(int, void*, size_t);
static int (*real_rename)(const char*, const char*);
static unsigned long saves;
static unsigned long bytes_read;
static int (*real_ppoll)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
static int events_fd = -1;
static unsigned long writes;
static unsigned long bytes;
static int reported; /* this wait was reported by its ppoll; its read is not reported again */

__attribute__((constructor)) static void start(void) {
  /* dlsym returns an object pointer; copying it is the portable way to a function pointer. */
  void* found = dlsym(RTLD_NEXT, "write");
  memcpy(&real_write, &found, sizeof found);
  found = dlsym(RTLD_NEXT, "read");
  memcpy(&real_read, &found, sizeof found);
  found = dlsym(RTLD_NEXT, "ppoll");
  memcpy(&real_ppoll, &found, sizeof found);
  found = dlsym(RTLD_NEXT, "rename");
  memcpy(&real_rename, &found, sizeof found);
  const char* fd = getenv("MUDFANGS_EVENTS_FD");
  if (fd) events_fd = atoi(fd);
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): libc's own names */
ssize_t write(int fd, const void* data, size_t size) {
  if (!real_write) start();
  const ssize_t written = real_write(fd, data, size);
  if (fd == STDOUT_FILENO && written > 0) {
    ++writes;
    bytes += (unsigned long)written;
  }
  return written;
}

static void report(void) {
  if (events_fd < 0 || reported) return;
  char line[64];
  const int length = snprintf(line, sizeof line, "%lu %lu\n", writes, bytes);
  real_write(events_fd, line, (size_t)length);
  writes = 0;
  bytes = 0;
  reported = 1;
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask) {
  if (!real_ppoll) start();
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].fd == STDIN_FILENO && (fds[i].events & POLLIN)) report();
  }
  return real_ppoll(fds, count, timeout, mask);
}

/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
ssize_t read(int fd, void* data, size_t size) {
  if (!real_read) start();
  if (fd == STDIN_FILENO) {
    report();
    reported = 0;
  }
  const ssize_t count = real_read(fd, data, size);
  if (fd == STDIN_FILENO && count > 0) bytes_read += (unsigned long)count;
  return count;
}

/* A save is complete when its new file is renamed over saved-game. With MUDFANGS_COUNTS_FILE the
   saves and the bytes read from standard input are written there as the game ends, "saves bytes",
   for a tool to check that the game read all it was given. */
/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int rename(const char* from, const char* to) {
  if (!real_rename) start();
  const int result = real_rename(from, to);
  const size_t length = strlen(to);
  const char name[] = "/saved-game";
  if (result == 0 && length >= sizeof name - 1 &&
      strcmp(to + length - (sizeof name - 1), name) == 0) {
    ++saves;
  }
  return result;
}

__attribute__((destructor)) static void write_counts(void) {
  const char* path = getenv("MUDFANGS_COUNTS_FILE");
  if (!path) return;
  FILE* out = fopen(path, "w");
  if (!out) return;
  fprintf(out, "%lu %lu\n", saves, bytes_read);
  fclose(out);
}
