#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mudfangs::e2e {

struct Ran {
  std::optional<int> status;  // the wait status; nothing when the game had not ended in time
  std::string out;
  std::string err;
};

// Runs the game with these arguments, this input on a pipe (or /dev/null when there is none),
// and its standard output and error on pipes of their own; no terminal anywhere.
Ran run_game(const std::vector<std::string>& args, const std::optional<std::string>& input);

}  // namespace mudfangs::e2e
