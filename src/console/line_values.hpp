#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mudfangs {

// The value of a typed line read as text, or nothing when the line must be refused.
std::optional<std::string> parse_text(std::string_view line);
// The same as a part of the line, for the console, which copies it once.
std::optional<std::string_view> text_in(std::string_view line);

// The value of a typed line read as a number (an empty line is 0), or nothing when refused.
// Numbers beyond a single-precision real are refused too.
std::optional<float> parse_number(std::string_view line);

// A sign character (space or minus), the digits, one space: " 30 ", " 0 ", "-5 ".
std::string format_number(double value);

}  // namespace mudfangs
