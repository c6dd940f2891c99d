// Plays a recorded won game through the real executable on a pseudo-terminal and writes every
// byte the terminal received to a file, so that two builds can be compared byte for byte.
#include <sys/wait.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <string>

#include "support/pty_session.hpp"
#include "tool.hpp"

namespace mudfangs::bench {
namespace {

int run(const std::string& game, const std::string& shim, const std::string& script,
        const std::string& out_path) {
  std::ifstream in(script);
  std::string seed;
  if (!std::getline(in, seed)) {
    std::fprintf(stderr, "mudfangs_transcript: no recorded game in %s\n", script.c_str());
    return 1;
  }
  std::ofstream out(out_path, std::ios::binary);
  harness::PtySession pty({.program = game, .args = {"--seed", seed}, .io_shim = shim});
  std::optional<unsigned long> writes = pty.next_read();
  unsigned long most_writes = writes.value_or(0);
  std::size_t lines = 0;
  for (std::string line; writes && std::getline(in, line); ++lines) {
    out << pty.take_output();
    pty.type(line + "\r");
    writes = pty.next_read();
    if (writes && *writes > most_writes) most_writes = *writes;
  }
  const std::optional<int> status = pty.wait_exit();
  out << pty.take_output();
  const bool ended = !writes && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  std::printf("%zu lines, %s, at most %lu writes per read, written to %s\n", lines,
              ended ? "ended with status 0" : "did not end as recorded", most_writes,
              out_path.c_str());
  return ended ? 0 : 1;
}

}  // namespace
}  // namespace mudfangs::bench

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s GAME SHIM SCRIPT OUT\n", argv[0]);
    return 2;
  }
  return mudfangs::bench::run_tool("mudfangs_transcript", [&] {
    return mudfangs::bench::run(argv[1], argv[2], argv[3], argv[4]);
  });
}
