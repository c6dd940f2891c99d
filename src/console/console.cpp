#include "console/console.hpp"

#include <cmath>

#include "console/line_values.hpp"

namespace mudfangs {

Console::Console(Keyboard& keyboard, RandomSource& random, ScreenListener* display)
    : keyboard_(keyboard), random_(random) {
  screen_.set_listener(display);
}

void Console::print_line(std::string_view text) {
  screen_.write(text);
  screen_.line_end();
}

void Console::print_number(double value) {
  screen_.write(format_number(value));
}

void Console::print_lines(std::span<const ColouredLine> lines) {
  for (const ColouredLine& line : lines) {
    set_color(line.colour);
    print_line(line.text);
  }
}

std::string Console::read_line() {
  std::string line;
  for (;;) {
    const Key key = keyboard_.next_key();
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
auto Console::read_value(std::string_view prompt, bool question_mark, Parse parse) {
  for (;;) {
    screen_.write(prompt);
    if (question_mark) screen_.write("? ");
    if (auto value = parse(read_line())) return *value;
    print_line("Redo from start");
  }
}

std::string Console::read_text(std::string_view prompt, bool question_mark) {
  return read_value(prompt, question_mark, parse_text);
}

float Console::read_number(std::string_view prompt) {
  return read_value(prompt, true, parse_number);
}

void Console::pause(std::string_view prompt) {
  set_color(7);
  read_value(prompt, false, parse_text);
}

int Console::random_whole(int low, int high) {
  return static_cast<int>(to_whole(random_unit() * (high - low + 1))) + low;
}

double to_whole(double value) {
  return std::floor(value);
}

}  // namespace mudfangs
