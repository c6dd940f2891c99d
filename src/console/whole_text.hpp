#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mudfangs {

// A whole number as the game writes it: its decimal digits, a minus before a negative one, held
// without the heap. Usable at compile time, so a text that states a number from a table can be
// checked against the table.
class WholeText {
 public:
  constexpr explicit WholeText(long long value) {
    // Digits from the right, of the magnitude taken digit by digit so the lowest value fits too.
    std::size_t at = digits_.size();
    long long rest = value;
    do {
      const long long digit = rest % 10;
      digits_[--at] = static_cast<char>('0' + (digit < 0 ? -digit : digit));
      rest /= 10;
    } while (rest != 0);
    if (value < 0) digits_[--at] = '-';
    start_ = at;
  }

  constexpr std::string_view view() const {
    return {digits_.data() + start_, digits_.size() - start_};
  }

 private:
  std::array<char, 20> digits_{};
  std::size_t start_ = 0;
};

// True when the text holds before, the number (no digit after it) and after, in a row: the check
// that ties a text to the number it states.
constexpr bool states_number(std::string_view text, std::string_view before, long long number,
                             std::string_view after = {}) {
  const WholeText number_text(number);
  const std::string_view digits = number_text.view();
  for (std::size_t at = text.find(before); at != std::string_view::npos;
       at = text.find(before, at + 1)) {
    const std::string_view rest = text.substr(at + before.size());
    if (!rest.starts_with(digits)) continue;
    const std::string_view tail = rest.substr(digits.size());
    const bool longer = !tail.empty() && tail.front() >= '0' && tail.front() <= '9';
    if (!longer && tail.starts_with(after)) return true;
  }
  return false;
}

}  // namespace mudfangs
