// Plays a recorded won game through the real executable on a pseudo-terminal and writes every
// byte the terminal received to a file, so that two builds can be compared byte for byte.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "pty_session.hpp"

namespace mudfangs::bench {
namespace {

int run(const std::string& game, const std::string& shim, const std::string& script,
        const std::string& out_path) {
  std::ifstream in(script);
  std::string moment;
  if (!std::getline(in, moment)) {
    std::fprintf(stderr, "mudfangs_transcript: no recorded game in %s\n", script.c_str());
    return 1;
  }
  std::ofstream out(out_path, std::ios::binary);
  PtySession pty(game, shim, moment);
  out << pty.first().output;
  unsigned long most_writes = pty.first().writes;
  std::size_t lines = 0;
  bool waiting = true;
  for (std::string line; waiting && std::getline(in, line); ++lines) {
    Step step;
    waiting = pty.type(line, step);
    out << step.output;
    if (waiting && step.writes > most_writes) most_writes = step.writes;
  }
  long peak_rss = 0;
  const int status = pty.finish(peak_rss);
  std::printf("%zu lines, status %d, %s, at most %lu writes per read, written to %s\n", lines,
              status, waiting ? "not ended" : "ended", most_writes, out_path.c_str());
  return waiting || status != 0 ? 1 : 0;
}

}  // namespace
}  // namespace mudfangs::bench

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s GAME SHIM SCRIPT OUT\n", argv[0]);
    return 2;
  }
  try {
    return mudfangs::bench::run(argv[1], argv[2], argv[3], argv[4]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mudfangs_transcript: %s\n", error.what());
    return 1;
  }
}
