/*
 * Decodes the bytes that feed does not settle inline: the escape state left by earlier bytes is
 * dealt with first, then the byte's own value picks the key.
 */
#include "console/key_decoder.hpp"

namespace mudfangs {

std::optional<Key> KeyDecoder::feed_rest(unsigned char byte) {
  // Taken and cleared up front, so only an LF directly after a CR is swallowed: CR LF LF gives two
  // Enters.
  const bool after_cr = after_cr_;
  after_cr_ = false;
  switch (escape_) {
    case Escape::escape:
      if (byte == '[') {
        escape_ = Escape::csi;
        return std::nullopt;
      }
      if (byte == 'O') {
        escape_ = Escape::ss3;
        return std::nullopt;
      }
      escape_ = Escape::none;  // a lone Escape is dropped; the key after it counts
      break;
    case Escape::csi:
      // ESC [ 3 ~ stays open through the 3 and ends at the ~, itself dropped.
      if (byte < 0x20 || byte > 0x3f) escape_ = Escape::none;  // the final byte ends it
      return std::nullopt;
    case Escape::ss3:
      escape_ = Escape::none;
      return std::nullopt;
    case Escape::none:
      break;
  }
  if (byte == 0x1b) {
    escape_ = Escape::escape;
  } else if (byte == '\r') {
    after_cr_ = true;
    return Key{Key::Kind::enter};
  } else if (byte == '\n') {
    if (!after_cr) return Key{Key::Kind::enter};
  } else if (byte == 0x7f || byte == '\b') {
    return Key{Key::Kind::backspace};
  } else if (byte == 0x04) {
    return Key{Key::Kind::end_of_input};  // Ctrl-D
  } else if (byte == '\t' || (byte >= ' ' && byte <= '~')) {
    return Key{Key::Kind::character, static_cast<char>(byte)};
  }
  return std::nullopt;
}

}  // namespace mudfangs
