#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "console/colour.hpp"
#include "console/keyboard.hpp"
#include "console/random.hpp"
#include "console/screen.hpp"

namespace mudfangs {

inline constexpr std::size_t longest_line = 255;  // typed characters beyond this are dropped

// A line in a colour of its own, for screens drawn from a table.
struct ColouredLine {
  Colour colour;
  std::string_view text;
};

// How a prompt ends before the typed line: as given, or with "? " after it.
enum class PromptEnd { as_given, question_mark };

// The answer to a typed line that is refused, before the prompt comes again.
inline constexpr std::string_view refusal_line = "Redo from start";

// Everything a scene may do with the screen, the keyboard and the random source.
class Console {
 public:
  Console(Keyboard& keyboard, RandomSource& random, ScreenListener* display = nullptr);

  void clear_screen() { screen_.clear(); }
  void set_color(Colour colour) { screen_.set_color(colour_index(colour)); }
  void move_cursor(int row, int col) { screen_.move(row, col); }
  void print_line(std::string_view text);
  void print_text(std::string_view text) { screen_.write(text); }
  void print_number(double value);
  // "before", the number in the console's format, "after", then the line end.
  void print_numbered_line(std::string_view before, double value, std::string_view after);
  void print_lines(std::span<const std::string_view> lines);
  void print_lines(std::initializer_list<std::string_view> lines);
  // Each line in its colour; the last colour stays in force.
  void print_lines(std::span<const ColouredLine> lines);
  // One line for each part of text between line breaks.
  void print_split_lines(std::string_view text);
  void print_blank_lines(int count);

  // Shows the prompt, reads a line and returns its text value. Refused lines get "Redo from
  // start" and the prompt again. Throws InputEnded when input runs out.
  std::string read_text(std::string_view prompt, PromptEnd end = PromptEnd::as_given);
  // The same with "? " after the prompt, for a number.
  float read_number(std::string_view prompt);
  // Waits for Enter in the colour in force.
  void pause_keeping_colour(std::string_view prompt) { read_text(prompt); }
  // Sets white first, then waits for Enter.
  void pause(std::string_view prompt);

  double random_unit() { return random_.random_unit(); }
  void seed_random() { random_.seed_random(); }
  // A whole number from low to high, each equally likely.
  int random_whole(int low, int high);

  const Screen& screen() const { return screen_; }
  // Done while the game waits for the player; see Keyboard.
  void set_wait_work(WaitWork* work) { keyboard_.set_wait_work(work); }

 private:
  // The line typed, in a buffer kept from line to line or the keyboard's own: valid until the
  // next key is asked for.
  std::string_view read_line();
  template <typename Parse>
  auto read_value(std::string_view prompt, PromptEnd end, Parse parse);

  Keyboard& keyboard_;
  RandomSource& random_;
  Screen screen_;
  std::string line_;
};

// The largest whole number not greater than value.
double to_whole(double value);

}  // namespace mudfangs
