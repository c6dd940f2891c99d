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
  // The key this byte completes, if any. Inline for the bytes nearly all input is made of: a
  // typed character, and a line's end that no CR came before.
  std::optional<Key> feed(unsigned char byte) {
    if (plain_character(byte)) {
      after_cr_ = false;
      return Key{Key::Kind::character, static_cast<char>(byte)};
    }
    if (escape_ == Escape::none && byte == '\n' && !after_cr_) return Key{Key::Kind::enter};
    return feed_rest(byte);
  }
  // How many of the bytes, from the first, are each a typed character by itself, as feed would
  // take them one by one: they are taken, and a run of them is handed out at once.
  std::size_t characters(const char* bytes, std::size_t size) {
    if (escape_ != Escape::none) return 0;  // asked once: the bytes read might alias it
    std::size_t count = 0;
    while (count < size && printable(static_cast<unsigned char>(bytes[count]))) ++count;
    if (count > 0) after_cr_ = false;
    return count;
  }

 private:
  // A byte that is a typed character however it comes: printable ASCII outside an escape sequence.
  bool plain_character(unsigned char byte) const {
    return escape_ == Escape::none && printable(byte);
  }
  static bool printable(unsigned char byte) { return byte >= ' ' && byte <= '~'; }

  std::optional<Key> feed_rest(unsigned char byte);

  enum class Escape { none, escape, csi, ss3 } escape_ = Escape::none;
  bool after_cr_ = false;
};

}  // namespace mudfangs
