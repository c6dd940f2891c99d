#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_reader.hpp"
#include "console/keyboard.hpp"

namespace mudfangs {

// Keys from bytes in hand, through the key reader every backend takes its keys through: the
// one scripted keyboard of the tests, for replaying what was typed on a terminal and under the
// stage's lines. The input ends where the bytes do, or at a Ctrl-D; bytes added after the end
// of the bytes (not after a Ctrl-D) are typed on as a new input.
class ByteKeyboard final : public Keyboard {
 public:
  ByteKeyboard() = default;
  explicit ByteKeyboard(std::string_view bytes) : bytes_(bytes) {}

  void add(std::string_view bytes) {
    if (ran_out_) {
      reader_ = KeyReader{};
      ran_out_ = false;
    }
    bytes_ += bytes;
  }

  Key next_key() override {
    // One byte at a time, so that the bytes not handed over are exactly the keys not typed.
    return reader_.next_key([&](char* buffer, std::size_t size) -> std::size_t {
      if (at_ == bytes_.size() || size == 0) {
        ran_out_ = true;
        return 0;
      }
      *buffer = bytes_[at_++];
      return 1;
    });
  }

  // Every byte has been typed.
  bool exhausted() const { return at_ == bytes_.size(); }

  // Types the same bytes again from the first, as a fresh input; nothing is allocated.
  void rewind() {
    at_ = 0;
    ran_out_ = false;
    reader_ = KeyReader{};
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  bool ran_out_ = false;
  KeyReader reader_;
};

}  // namespace mudfangs

namespace mudfangs::test {

// Another keyboard's keys, a line at a time: like a backend, it lets the wait work (the save) run
// before each line, once the screen before it is out.
class LineByLine : public Keyboard {
 public:
  explicit LineByLine(Keyboard& keys) : keys_(keys) {}
  // It holds the other keyboard by reference.
  LineByLine(const LineByLine&) = delete;
  LineByLine& operator=(const LineByLine&) = delete;

  Key next_key() override {
    if (at_line_start_) about_to_wait([] { return false; });
    const Key key = keys_.next_key();
    at_line_start_ = key.kind == Key::Kind::enter;
    return key;
  }

 protected:
  void start_again() { at_line_start_ = true; }

 private:
  Keyboard& keys_;
  bool at_line_start_ = true;
};

// Types the given lines, each followed by Enter, as a terminal sends them to the key reader; a
// '\b' in a line is a Backspace. Then the input ends. Handing out keys never allocates, so the
// allocations a benchmark counts are the game's own.
class ScriptedKeyboard final : public LineByLine {
 public:
  // The base only keeps the reference to keys_ until it asks it for a key.
  ScriptedKeyboard() : LineByLine(keys_) {}
  explicit ScriptedKeyboard(const std::vector<std::string>& lines) : ScriptedKeyboard() {
    type(lines);
  }

  void type(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      keys_.add(line);
      keys_.add("\r");
    }
  }

  bool exhausted() const { return keys_.exhausted(); }
  // The same lines again from the first.
  void rewind() {
    keys_.rewind();
    start_again();
  }

 private:
  ByteKeyboard keys_;
};

}  // namespace mudfangs::test
