#include "console/line_values.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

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

// 10 to the power, exactly up to 1e22 and to a few units in the last place beyond.
double power_of_ten(int exponent) {
  constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int largest = 22;
  double value = 1;
  for (; exponent > largest; exponent -= largest) value *= exact[largest];
  return value * exact[exponent];
}

// Digits scaled in the wider type, which keeps every one of them, so only its last rounding to a
// double is left. For long numbers and large powers, which no answer the game asks for needs.
[[gnu::cold, gnu::noinline]] double wide_value(std::uint64_t digits, long scale) {
  long double wide = static_cast<long double>(digits);
  const long double ten = 10;
  for (long step = scale; step > 0; --step) wide *= ten;
  for (long step = scale; step < 0; ++step) wide /= ten;
  return static_cast<double>(wide);
}

// The value of a number already checked: sign, digits, an optional point and exponent. The
// first 19 significant digits count, as an exact whole number scaled by a power of ten. Too
// large is infinite, too small zero.
double number_value(std::string_view number) {
  const bool negative = number.front() == '-';
  if (negative || number.front() == '+') number.remove_prefix(1);
  std::uint64_t digits = 0;
  int kept = 0;
  long scale = 0;  // the power of ten the digits are to be scaled by
  bool after_point = false;
  std::size_t at = 0;
  for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
    const char ch = number[at];
    if (ch == '.') {
      after_point = true;
      continue;
    }
    if (kept < 19) {
      if (digits != 0 || ch != '0') ++kept;
      digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
      if (after_point) --scale;
    } else if (!after_point) {
      ++scale;  // a digit past the kept ones, before the point
    }
  }
  if (at < number.size()) {
    std::string_view exponent = number.substr(at + 1);
    const bool down = exponent.front() == '-';
    if (down || exponent.front() == '+') exponent.remove_prefix(1);
    long value = 0;
    for (const char ch : exponent) value = std::min(value * 10 + (ch - '0'), 100000L);
    scale += down ? -value : value;
  }
  double value = 0;
  if (digits == 0 || scale < -400) {
    value = 0;
  } else if (scale > 400) {
    value = HUGE_VAL;
  } else if (digits <= std::uint64_t{1} << 53 && scale >= -22 && scale <= 22) {
    // Both exact in a double, so one multiplication or division rounds correctly.
    const auto whole = static_cast<double>(digits);
    value = scale >= 0 ? whole * power_of_ten(static_cast<int>(scale))
                       : whole / power_of_ten(static_cast<int>(-scale));
  } else {
    value = wide_value(digits, scale);
  }
  return negative ? -value : value;
}

// Never shown by the game, for fractions and huge values: seven significant digits as "%.7g"
// writes them (trailing zeros dropped, an exponent of at least two digits outside 1e-4 to 1e7).
// Kept small rather than fast, as nothing the game shows comes here.
[[gnu::cold, gnu::noinline]] void append_seven_digits(std::string& text, double magnitude) {
  if (std::isnan(magnitude)) {
    text += "nan";
    return;
  }
  if (std::isinf(magnitude)) {
    text += "inf";
    return;
  }
  // The power of ten of the first digit, found by steps: a rough guess the digits below correct.
  int exponent = 0;
  double at = magnitude;
  while (at >= 10) {
    at /= 10;
    ++exponent;
  }
  while (at < 1) {
    at *= 10;
    --exponent;
  }
  const auto scaled = [&] {
    const int shift = 6 - exponent;
    const double digits = shift >= 0 ? magnitude * power_of_ten(std::min(shift, 300)) *
                                           power_of_ten(std::max(shift - 300, 0))
                                     : magnitude / power_of_ten(-shift);
    return static_cast<std::uint64_t>(std::nearbyint(digits));  // a tie to even, as printf
  };
  std::uint64_t digits = scaled();
  if (digits >= 10000000) {
    ++exponent;
    digits = scaled();
  } else if (digits < 1000000) {
    --exponent;
    digits = scaled();
  }
  char figures[8];
  std::to_chars(figures, figures + 7, digits);  // exactly seven
  int used = 7;
  while (used > 1 && figures[used - 1] == '0') --used;
  if (exponent >= -4 && exponent < 7) {
    if (exponent >= 0) {
      const int whole = exponent + 1;
      text.append(figures, static_cast<std::size_t>(whole));
      if (used > whole) {
        text += '.';
        text.append(figures + whole, static_cast<std::size_t>(used - whole));
      }
    } else {
      text += "0.";
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text.append(figures, static_cast<std::size_t>(used));
    }
    return;
  }
  text += figures[0];
  if (used > 1) {
    text += '.';
    text.append(figures + 1, static_cast<std::size_t>(used - 1));
  }
  text += exponent < 0 ? "e-" : "e+";
  const int shown = exponent < 0 ? -exponent : exponent;
  if (shown < 10) text += '0';
  char power[8];
  text.append(power, std::to_chars(power, power + sizeof power, shown).ptr);
}

// A text answer that opens with a quote: up to the closing one, where nothing but blanks may
// follow, or the rest of the line. Out of line, as answers almost never have one.
[[gnu::noinline]] std::optional<std::string_view> quoted_text(std::string_view line,
                                                              std::size_t quote) {
  const std::size_t close = line.find('"', quote + 1);
  if (close == std::string_view::npos) return line.substr(quote + 1);
  if (skip_blanks(line, close + 1) != line.size()) return std::nullopt;
  return line.substr(quote + 1, close - quote - 1);
}

}  // namespace

std::optional<std::string> parse_text(std::string_view line) {
  const std::optional<std::string_view> text = text_in(line);
  if (!text) return std::nullopt;
  return std::string(*text);
}

std::optional<std::string_view> text_in(std::string_view line) {
  const std::size_t start = skip_blanks(line, 0);
  if (start < line.size() && line[start] == '"') return quoted_text(line, start);
  // One pass over an answer of a few letters, shorter than a call to the C library's search: a
  // comma refuses it, and the value ends at its last character that is not blank.
  std::size_t end = start;
  for (std::size_t at = start; at < line.size(); ++at) {
    const char ch = line[at];
    if (ch == ',') return std::nullopt;
    if (!is_blank(ch)) end = at + 1;
  }
  return std::string_view(line.data() + start, end - start);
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

  const double value = number_value(line.substr(start, end - start));
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
  return static_cast<float>(value);
}

std::string format_number(double value) {
  std::string text(1, value < 0 ? '-' : ' ');
  const double magnitude = std::fabs(value);
  if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
    // Whole numbers are all the game shows: the digits of the integer, as "%.0f" would print.
    char digits[24];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(magnitude)).ptr;
    text.append(digits, end);
  } else {
    append_seven_digits(text, magnitude);
  }
  text += ' ';
  return text;
}

}  // namespace mudfangs
