#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace mudfangs::test {

// Rows 1 to `rows`, each after its number, for failure messages.
inline std::string numbered_rows(int rows, const std::function<std::string(int)>& row) {
  std::string out;
  for (int r = 1; r <= rows; ++r) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label + row(r) + "\n";
  }
  return out;
}

}  // namespace mudfangs::test
