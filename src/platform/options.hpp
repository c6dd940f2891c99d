#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mudfangs {

// The command line, read once at start-up.
struct Options {
  enum class Action { play, help, version, usage_error };
  enum class Mode { automatic, plain, screen };

  Action action = Action::play;
  Mode mode = Mode::automatic;
  std::optional<std::uint32_t> seed;
  std::string error;  // what was wrong, for a usage error
};

// GNU-style: short and long options, unique abbreviations of long ones, "--" ends them. Writes
// nothing; the caller reports.
Options parse_options(int argc, char** argv);

std::string usage_text();
std::string version_text();
// The fault on one line, then the hint to ask for help.
std::string usage_error_text(const std::string& error);

// The plain mode unless the screen was asked for: when asked for, or when the output is no
// terminal, or the terminal cannot draw (TERM dumb, empty or unset).
bool plain_mode(Options::Mode mode, bool output_is_terminal, const char* term);

}  // namespace mudfangs
