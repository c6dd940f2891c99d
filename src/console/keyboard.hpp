#pragma once

namespace mudfangs {

// One key as the line editor sees it.
struct Key {
  enum class Kind { character, backspace, enter, end_of_input };
  Kind kind = Kind::end_of_input;
  char ch = 0;
};

// Where typed keys come from: the real keyboard, a pipe, or a test's script.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until the next key. After end_of_input every call returns end_of_input again.
  virtual Key next_key() = 0;
};

// Raised by the console when the keyboard has no more lines; the scene loop ends the program.
struct InputEnded {};

}  // namespace mudfangs
