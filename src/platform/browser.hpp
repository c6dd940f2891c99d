#pragma once

#include <optional>
#include <string_view>

#include "console/ansi_encoder.hpp"
#include "console/key_decoder.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "save/store.hpp"

namespace mudfangs {

// The page's terminal emulator: mirrors the screen model through the ANSI encoder, whose buffer
// goes to the page before each wait for a key, and reads the keys the page queues through the
// same decoder as a real terminal. Waiting suspends the game and hands control back to the page,
// so nothing runs until a key arrives.
class Browser final : public Keyboard, private ByteSink {
 public:
  Browser() = default;
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  void start(const Screen& screen);
  // Sends what is buffered; the last screen stays.
  void finish();

  Key next_key() override;
  ScreenListener& display() { return encoder_; }

 private:
  void send(std::string_view bytes) override;

  const Screen* screen_ = nullptr;
  AnsiEncoder encoder_{*this};
  KeyDecoder decoder_;
  bool input_ended_ = false;
};

// The saved game in the page's localStorage, under mudfangs/saved-game and, after a bad
// save, mudfangs/saved-game.bad: the same text as the file store's. The claim is ours once the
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
