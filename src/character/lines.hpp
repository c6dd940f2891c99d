#pragma once

#include <string_view>

#include "console/console.hpp"

namespace mudfangs {

// "before", the number in the console's format, "after", then the line end.
inline void print_numbered_line(Console& console, std::string_view before, int value,
                                std::string_view after) {
  console.print_text(before);
  console.print_number(value);
  console.print_line(after);
}

// One print_line for each part of text between line breaks.
inline void print_lines(Console& console, std::string_view text) {
  for (;;) {
    const std::size_t end = text.find('\n');
    console.print_line(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

}  // namespace mudfangs
