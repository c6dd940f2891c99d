#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"
#include "console/random.hpp"
#include "console/screen.hpp"

namespace mudfangs {

inline constexpr std::size_t longest_line = 255;  // typed characters beyond this are dropped

// A line in a colour of its own, for screens drawn from a table.
struct ColouredLine {
  int colour;
  std::string_view text;
};

// Everything a scene may do with the screen, the keyboard and the random source.
class Console {
 public:
  Console(Keyboard& keyboard, RandomSource& random, ScreenListener* display = nullptr);

  void clear_screen() { screen_.clear(); }
  void set_color(int colour) { screen_.set_colour(colour); }
  void move_cursor(int row, int col) { screen_.move(row, col); }
  void print_line(std::string_view text);
  void print_text(std::string_view text) { screen_.write(text); }
  void print_number(double value);
  // Each line in its colour; the last colour stays in force.
  void print_lines(std::span<const ColouredLine> lines);

  // Shows the prompt (and "? " when asked), reads a line and returns its text value. Refused
  // lines get "Redo from start" and the prompt again. Throws InputEnded when input runs out.
  std::string read_text(std::string_view prompt, bool question_mark);
  float read_number(std::string_view prompt);
  void pause(std::string_view prompt);

  double random_unit() { return random_.random_unit(); }
  void seed_random() { random_.seed_random(); }
  // A whole number from low to high, each equally likely.
  int random_whole(int low, int high);

  const Screen& screen() const { return screen_; }

 private:
  std::string read_line();
  template <typename Parse>
  auto read_value(std::string_view prompt, bool question_mark, Parse parse);

  Keyboard& keyboard_;
  RandomSource& random_;
  Screen screen_;
};

// The largest whole number not greater than value.
double to_whole(double value);

}  // namespace mudfangs
