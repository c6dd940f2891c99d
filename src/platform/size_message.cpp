/*
 * Composes one sentence with the needed and actual sizes, then fills lines greedily, word by word,
 * starting its closing request on a new line.
 */
#include "platform/size_message.hpp"

#include <algorithm>
#include <charconv>

#include "console/screen.hpp"

namespace mudfangs {

std::string size_message(int cols, int rows, std::string_view line_end) {
  std::string first;
  const auto number = [&first](int value) {
    char digits[16];
    first.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  first += "The game needs at least ";
  number(screen_cols);
  first += " columns by ";
  number(screen_rows);
  first += " rows; this window has ";
  number(cols);
  first += " by ";
  number(rows);
  first += '.';
  // The view is taken once first is complete, as a later append could move its characters.
  const std::string_view paragraphs[] = {first, "Please make it larger."};
  // At width 0 the splitting loop below would take no characters and never end.
  const auto width = static_cast<std::size_t>(std::max(cols, 1));
  std::string out;
  std::size_t line = 0;  // the length of the line being filled
  for (std::string_view paragraph : paragraphs) {
    if (!out.empty()) out += line_end;
    line = 0;
    while (!paragraph.empty()) {
      const std::size_t end = paragraph.find(' ');
      std::string_view word = paragraph.substr(0, end);
      paragraph.remove_prefix(end == std::string_view::npos ? paragraph.size() : end + 1);
      // The 1 counts the joining space: at width 10, "The game" cannot take "needs", as 8 + 1 + 5
      // is 14.
      if (line > 0 && line + 1 + word.size() > width) {
        out += line_end;
        line = 0;
      }
      if (line > 0) {
        out += ' ';
        ++line;
      }
      // Entered only with line at 0, so width - line cannot wrap around; at width 2, "needs"
      // becomes "ne", "ed", "s".
      while (word.size() > width - line) {  // a word wider than the window alone
        out += word.substr(0, width - line);
        word.remove_prefix(width - line);
        out += line_end;
        line = 0;
      }
      out += word;
      line += word.size();
    }
  }
  return out;
}

}  // namespace mudfangs
