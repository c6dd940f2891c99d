#include "platform/browser.hpp"

#include <emscripten.h>

// The page side lives in web/page.js, as window.mudfangs.

// NOLINTBEGIN: the bodies are JavaScript
EM_JS(void, page_write, (const char* bytes, int length),
      { mudfangs.write(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(int, page_take_byte, (), { return mudfangs.takeByte(); });
EM_ASYNC_JS(int, page_wait_byte, (), { return await mudfangs.waitByte(); });
EM_JS(double, page_seed_value, (), { return mudfangs.seed(); });
EM_ASYNC_JS(void, page_play_again, (), { await mudfangs.playAgain(); });
// NOLINTEND

namespace mudfangs {

void Browser::start(const Screen& screen) {
  screen_ = &screen;
  encoder_.start_game_screen();
}

void Browser::finish() {
  if (screen_) encoder_.flush(*screen_);
}

void Browser::send(std::string_view bytes) {
  page_write(bytes.data(), static_cast<int>(bytes.size()));
}

Key Browser::next_key() {
  while (!input_ended_) {
    int byte = page_take_byte();
    if (byte < 0) {
      // Everything typed so far is handled: show the result, then sleep until the next key.
      finish();
      byte = page_wait_byte();
    }
    const auto key = decoder_.feed(static_cast<unsigned char>(byte));
    if (!key) continue;
    if (key->kind == Key::Kind::end_of_input) input_ended_ = true;  // Ctrl-D, as on a terminal
    return *key;
  }
  return {Key::Kind::end_of_input};
}

std::optional<std::uint32_t> page_seed() {
  const double seed = page_seed_value();
  if (seed < 0) return std::nullopt;
  return static_cast<std::uint32_t>(seed);
}

void wait_to_play_again() {
  page_play_again();
}

}  // namespace mudfangs
