#pragma once

// The opening of a new game as the players from the outside type it; apart from the rest of
// what they know of the game, so that tools that only start the executable need none of its
// headers.

#include <string>
#include <vector>

namespace mudfangs::harness::facts {

// The lines, each followed by end: Enter ('\r') as a terminal sends it, '\n' as a pipe gives it.
inline std::string ended_lines(const std::vector<std::string>& lines, char end) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// From the title to the cell's first prompt: a new game and its two story pages. No random draw
// shows on the way.
inline const std::vector<std::string> into_the_cell_lines{"1", "", ""};
// Typed on a terminal.
inline const std::string into_the_cell = ended_lines(into_the_cell_lines, '\r');
// Piped in.
inline const std::string into_the_cell_piped = ended_lines(into_the_cell_lines, '\n');

}  // namespace mudfangs::harness::facts
