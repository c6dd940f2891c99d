#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace mudfangs::test {

// Every byte of the file, or nothing when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A recorded won game (tests/e2e/data/won_game.txt): its seed on the first line, then its lines.
struct WonGame {
  std::uint32_t seed = 0;
  std::string lines;  // each ended by a line feed
};

// Empty when the file holds no game.
inline WonGame read_won_game(const std::string& path) {
  const std::string text = read_file(path);
  const std::size_t first_end = text.find('\n');
  if (first_end == std::string::npos) return {};
  return {static_cast<std::uint32_t>(std::stoul(text.substr(0, first_end))),
          text.substr(first_end + 1)};
}

}  // namespace mudfangs::test
