#pragma once

// What every benchmark tool's main does alike.

#include <cstdio>
#include <exception>
#include <string_view>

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

}  // namespace mudfangs::bench
