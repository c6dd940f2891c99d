#include "console/line_values.hpp"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace mudfangs {
namespace {

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t';
}
bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  return at;
}

std::size_t skip_digits(std::string_view line, std::size_t at) {
  while (at < line.size() && is_digit(line[at])) ++at;
  return at;
}

}  // namespace

std::optional<std::string> parse_text(std::string_view line) {
  const std::size_t start = skip_blanks(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return std::string(line.substr(start + 1));
    if (skip_blanks(line, close + 1) != line.size()) return std::nullopt;
    return std::string(line.substr(start + 1, close - start - 1));
  }
  if (line.find(',', start) != std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(start);
  while (!value.empty() && is_blank(value.back())) value.remove_suffix(1);
  return std::string(value);
}

std::optional<float> parse_number(std::string_view line) {
  const std::size_t start = skip_blanks(line, 0);
  if (start == line.size()) return 0.0F;

  std::size_t at = start;
  if (line[at] == '+' || line[at] == '-') ++at;
  const std::size_t int_end = skip_digits(line, at);
  std::size_t end = int_end;
  bool has_digits = int_end > at;
  if (end < line.size() && line[end] == '.') {
    const std::size_t frac_end = skip_digits(line, end + 1);
    has_digits = has_digits || frac_end > end + 1;
    end = frac_end;
  }
  if (!has_digits) return std::nullopt;
  if (end < line.size() && (line[end] == 'e' || line[end] == 'E')) {
    std::size_t exp = end + 1;
    if (exp < line.size() && (line[exp] == '+' || line[exp] == '-')) ++exp;
    const std::size_t exp_end = skip_digits(line, exp);
    if (exp_end == exp) return std::nullopt;
    end = exp_end;
  }
  if (skip_blanks(line, end) != line.size()) return std::nullopt;

  // strtod sees only the checked characters; the copy also gives it the terminator it needs.
  const std::string number(line.substr(start, end - start));
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  if (errno == ERANGE && std::fabs(value) > 1.0) return std::nullopt;
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
  return static_cast<float>(value);
}

std::string format_number(double value) {
  std::string text(1, value < 0 ? '-' : ' ');
  const double magnitude = std::fabs(value);
  char digits[64];
  if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
    // Whole numbers are all the game shows: the digits of the integer, as "%.0f" would print.
    const auto end =
        std::to_chars(digits, digits + sizeof digits - 1, static_cast<std::uint64_t>(magnitude))
            .ptr;
    *end = '\0';
  } else {
    // Never shown by the game: a plain seven-digit form for fractions and huge values.
    std::snprintf(digits, sizeof digits, "%.7g", magnitude);
  }
  text += digits;
  text += ' ';
  return text;
}

}  // namespace mudfangs
