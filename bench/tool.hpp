#pragma once

// What every benchmark tool's main does alike.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace mudfangs::bench {

// Hands each "--name value" pair of the command line to take, in order.
template <typename Take>
void read_flags(int argc, char** argv, Take take) {
  for (int i = 1; i + 1 < argc; i += 2) take(std::string_view(argv[i]), argv[i + 1]);
}

// Runs the tool; what it throws ends it with status 1 and one line naming the tool and why.
template <typename Body>
int run_tool(const char* tool, Body body) {
  try {
    return body();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", tool, error.what());
    return 1;
  }
}

// One aim beside its figure, on a line of its own that scripts/bench gathers into its closing
// list: "aim met    | what: figure (aim: ...)", or MISSED.
inline bool report_aim(const std::string& what, const std::string& figure, const std::string& aim,
                       bool met) {
  std::printf("aim %-6s | %s: %s (aim: %s)\n", met ? "met" : "MISSED", what.c_str(), figure.c_str(),
              aim.c_str());
  return met;
}

// The value `at` of the way up the sorted values (0.5 the median, 0.9 p90); 0 when there are
// none, so that the aims that need them are missed.
template <typename T>
T quantile(std::vector<T> values, double at) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1))];
}

template <typename T>
T median(const std::vector<T>& values) {
  return quantile(values, 0.5);
}

// A figure as the aims show it, with `decimals` places.
inline std::string shown(double value, int decimals = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace mudfangs::bench
