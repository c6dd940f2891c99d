// The WebAssembly memory of a long session: a new game into the open cell, then rounds in the
// cell that never take a step (a refused move and its pause, the help screen, an unknown
// command), drawn through the ANSI encoder as in the page, for the given number of scenes.
//     node mudfangs_web_soak.js SCENES
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/ansi_encoder.hpp"
#include "console/console.hpp"
#include "console/key_decoder.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"

namespace {

constexpr std::string_view start = "1\r\r\rx\r\rt\r\r";
constexpr std::string_view round = "n\r\rh\r\rN\r";

class SoakKeyboard final : public mudfangs::Keyboard {
 public:
  mudfangs::Key next_key() override {
    for (;;) {
      const char byte =
          at_ < start.size() ? start[at_] : round[(at_ - start.size()) % round.size()];
      ++at_;
      if (const auto key = decoder_.feed(static_cast<unsigned char>(byte))) return *key;
    }
  }

 private:
  std::size_t at_ = 0;
  mudfangs::KeyDecoder decoder_;
};

class NullSink final : public mudfangs::ByteSink {
 public:
  void send(std::string_view bytes) override { sent += bytes.size(); }
  std::uint64_t sent = 0;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace mudfangs;
  const std::uint64_t scenes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000;
  NullSink sink;
  AnsiEncoder encoder(sink);
  SoakKeyboard keyboard;
  ClockRandom random(1);
  Console console(keyboard, random, &encoder);
  encoder.start_game_screen();
  Game game{{}, console};
  std::uint64_t ran = 0;
  run_scenes(game, title_menu, [&](Scene) {
    if (ran % 64 == 0) encoder.flush(console.screen());
    return ran++ < scenes;
  });
  const struct mallinfo heap = mallinfo();
  std::printf("scenes %llu memory %zu heap_in_use %d bytes_drawn %llu\n",
              static_cast<unsigned long long>(scenes),
              static_cast<std::size_t>(__builtin_wasm_memory_size(0)) * 65536, heap.uordblks,
              static_cast<unsigned long long>(sink.sent));
  return 0;
}
