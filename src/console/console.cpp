#include "console/console.hpp"

#include <cmath>

#include "console/line_values.hpp"

namespace mudfangs {

Console::Console(Keyboard& keyboard, RandomSource& random, ScreenListener* display)
    : keyboard_(keyboard), random_(random) {
  screen_.set_listener(display);
  line_.reserve(longest_line);
}

void Console::print_line(std::string_view text) {
  screen_.write_line(text);
}

void Console::print_number(double value) {
  screen_.write(format_number(value));
}

void Console::print_numbered_line(std::string_view before, double value, std::string_view after) {
  print_text(before);
  print_number(value);
  print_line(after);
}

void Console::print_lines(std::span<const std::string_view> lines) {
  for (std::string_view line : lines) print_line(line);
}

void Console::print_lines(std::initializer_list<std::string_view> lines) {
  print_lines(std::span(lines.begin(), lines.size()));
}

void Console::print_lines(std::span<const ColouredLine> lines) {
  for (const ColouredLine& line : lines) {
    set_color(line.colour);
    print_line(line.text);
  }
}

void Console::print_split_lines(std::string_view text) {
  for (;;) {
    const std::size_t end = text.find('\n');
    print_line(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

void Console::print_blank_lines(int count) {
  for (int i = 0; i < count; ++i) print_line("");
}

std::string_view Console::read_line() {
  std::string& line = line_;
  line.clear();
  for (;;) {
    const KeyRun keys = keyboard_.keys();
    // Typed characters past the longest line are dropped, as each would be by itself.
    const std::string_view typed = keys.characters.substr(0, longest_line - line.size());
    if (keys.then && keys.then->kind == Key::Kind::enter && line.empty() && !typed.empty()) {
      // A whole line in one step: its echo and its line end told at once, and the line handed
      // back where the keyboard holds it, which lasts until the next key is asked for.
      screen_.write_line(typed);
      return typed;
    }
    if (!typed.empty()) {
      line += typed;
      if (typed.size() == 1) {
        screen_.put(typed.front());
      } else {
        screen_.write(typed);
      }
    }
    if (!keys.then) continue;
    const Key key = *keys.then;
    switch (key.kind) {
      case Key::Kind::character:
        if (line.size() < longest_line) {
          line += key.ch;
          screen_.put(key.ch == '\t' ? ' ' : key.ch);
        }
        break;
      case Key::Kind::backspace:
        if (!line.empty()) {
          line.pop_back();
          screen_.erase_back();
        }
        break;
      case Key::Kind::enter:
        screen_.line_end();
        return line;
      case Key::Kind::end_of_input:
        throw InputEnded{};
    }
  }
}

template <typename Parse>
auto Console::read_value(std::string_view prompt, PromptEnd end, Parse parse) {
  for (;;) {
    if (!prompt.empty()) screen_.write(prompt);  // a room's prompt is only its "? "
    if (end == PromptEnd::question_mark) screen_.write("? ");
    if (auto value = parse(read_line())) return *value;
    print_line(refusal_line);
  }
}

std::string Console::read_text(std::string_view prompt, PromptEnd end) {
  // The value is a part of the line read, kept only until the next: copied out at once.
  return std::string(read_value(prompt, end, text_in));
}

float Console::read_number(std::string_view prompt) {
  return read_value(prompt, PromptEnd::question_mark, parse_number);
}

void Console::pause(std::string_view prompt) {
  set_color(Colour::white);
  read_text(prompt);
}

int Console::random_whole(int low, int high) {
  return static_cast<int>(to_whole(random_unit() * (high - low + 1))) + low;
}

double to_whole(double value) {
  return std::floor(value);
}

}  // namespace mudfangs
