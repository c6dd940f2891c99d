#pragma once

#include <array>
#include <cstddef>

#include "console/key_decoder.hpp"
#include "console/keyboard.hpp"

namespace mudfangs {

// Keys decoded from the bytes a backend reads (a descriptor, the page's queue), for every
// backend alike: the bytes in hand, the decoder and the end of the input, which stays ended
// (Ctrl-D included: nothing after it is read).
class KeyReader {
 public:
  // The next key. fill(buffer, size) is called when the bytes in hand run out and gives how many
  // it read into the buffer, 0 once the input has ended.
  template <typename Fill>
  Key next_key(Fill&& fill) {
    while (!ended_ && in_hand(fill)) {
      const auto key = decoder_.feed(static_cast<unsigned char>(buffer_[at_++]));
      if (!key) continue;
      if (key->kind == Key::Kind::end_of_input) end();
      return *key;
    }
    ended_ = true;
    return {Key::Kind::end_of_input};
  }
  // The same keys, with the typed characters in hand handed out as one run: the key after them
  // too when its bytes are in hand, or else on the next call (which may fill).
  template <typename Fill>
  KeyRun next_keys(Fill&& fill) {
    while (!ended_ && in_hand(fill)) {
      const char* const run = buffer_.data() + at_;
      const std::size_t count = decoder_.characters(run, length_ - at_);
      at_ += count;
      KeyRun keys{{run, count}, std::nullopt};
      if (at_ < length_) keys.then = decoder_.feed(static_cast<unsigned char>(buffer_[at_++]));
      if (!keys.then && count == 0) continue;
      if (keys.then && keys.then->kind == Key::Kind::end_of_input) end();
      return keys;
    }
    ended_ = true;
    return {{}, Key{Key::Kind::end_of_input}};
  }
  // Nothing more is read: what is in hand is dropped.
  void end() {
    ended_ = true;
    at_ = length_ = 0;
  }

 private:
  // True while bytes are in hand, fill() called for more once they run out.
  template <typename Fill>
  bool in_hand(Fill& fill) {
    if (at_ < length_) return true;
    length_ = fill(buffer_.data(), buffer_.size());
    at_ = 0;
    return length_ != 0;
  }

  std::array<char, 4096> buffer_;  // only what fill() wrote is read, so it needs no zeroing
  std::size_t length_ = 0;
  std::size_t at_ = 0;
  bool ended_ = false;
  KeyDecoder decoder_;
};

}  // namespace mudfangs
