#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/keyboard.hpp"

namespace mudfangs {

// Turns the bytes a terminal or a pipe sends into keys: printable ASCII and tab are characters;
// CR, LF and CR LF each end a line; DEL and BS are Backspace; Ctrl-D ends the input; escape
// sequences (arrow keys and the like) and every other byte are dropped.
class KeyDecoder {
 public:
  // The key this byte completes, if any.
  std::optional<Key> feed(unsigned char byte);

 private:
  enum class Escape { none, escape, csi, ss3 } escape_ = Escape::none;
  bool after_cr_ = false;
};

// Keys decoded from bytes already in hand, as if typed: for replaying a recorded session.
class ByteKeyboard final : public Keyboard {
 public:
  explicit ByteKeyboard(std::string_view bytes) : bytes_(bytes) {}
  Key next_key() override;

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  KeyDecoder decoder_;
};

}  // namespace mudfangs
