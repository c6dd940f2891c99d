#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/ansi_encoder.hpp"
#include "console/key_reader.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "console/screen_to_lines.hpp"
#include "save/store.hpp"

namespace mudfangs {

// The page's two views of one game: its terminal emulator, mirroring the screen model through
// the ANSI encoder, and its story, the screen-to-lines converter's lines with their colour runs.
// Both buffers go to the page before each wait for a key. Keys the page queues are read through the
// same decoder as a real terminal's. Waiting suspends the game and hands control back to the page,
// so nothing runs until a key arrives.
class Browser final : public Keyboard, private ByteSink, private LineSink, private ScreenListener {
 public:
  Browser() = default;
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  void start(const Screen& screen);
  // Ends the story's last line and sends what is buffered; the last screen stays.
  void finish();

  Key next_key() override;
  ScreenListener& display() { return *this; }

  // The story's bytes: a run starts with story_colour or story_typed and '@' plus its colour;
  // story_line ends a line, story_clear ends the one that stands for a cleared screen.
  static constexpr char story_colour = '\x01';
  static constexpr char story_typed = '\x02';
  static constexpr char story_line = '\n';
  static constexpr char story_clear = '\f';

 private:
  void flush();
  void send(std::string_view bytes) override;
  void on_run(std::uint8_t colour, std::string_view text, Run run) override;
  void on_break(Break kind) override;
  // The model's writes go to both views.
  void on_clear(std::uint8_t colour) override {
    encoder_.on_clear(colour);
    to_lines_.on_clear(colour);
  }
  void on_text(int row, int col, std::uint8_t colour, std::string_view text) override {
    encoder_.on_text(row, col, colour, text);
    to_lines_.on_text(row, col, colour, text);
  }
  void on_scroll() override {
    encoder_.on_scroll();
    to_lines_.on_scroll();
  }
  void on_line_end() override {
    encoder_.on_line_end();
    to_lines_.on_line_end();
  }
  // xterm.js keeps the screen view's cells, and the encoder never redraws from the model's.
  bool needs_cells() const override { return false; }

  const Screen* screen_ = nullptr;
  AnsiEncoder encoder_{*this};
  ScreenToLines to_lines_{*this};
  std::string story_;
  KeyReader keys_;
};

// The saved game in the page's localStorage, under the keys of web/storage-keys.mjs (the save,
// and its bad copy after a bad save): the same text as the file store's. The claim is ours once the
// storage can be reached and this page holds the save's Web Lock, which no other tab of the
// origin then gets while this page stays open (a second tab plays without saving).
class LocalStorageStore final : public SaveStore {
 public:
  Claim claim(std::string& reason) override;
  Loaded load() override;
  Saved save(std::string_view text) override;
  StoreFailure remove() override;
  StoreFailure set_aside() override;

 private:
  bool locked_ = false;
};

// The seed the page's address fixes, if any.
std::optional<std::uint32_t> page_seed();
// Shows the page's play-again line and waits until the player takes it up.
void wait_to_play_again();

}  // namespace mudfangs
