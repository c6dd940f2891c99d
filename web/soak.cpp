// The WebAssembly memory of a long session: the keys of start typed once, then those of round
// over and over, drawn through the ANSI encoder as in the page, for the given number of scenes.
// scripts/soak --web gives it its scenario.
//     node mudfangs_web_soak.js SCENES START ROUND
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

class SoakKeyboard final : public mudfangs::Keyboard {
 public:
  SoakKeyboard(std::string_view start, std::string_view round) : start_(start), round_(round) {}
  mudfangs::Key next_key() override {
    for (;;) {
      const char byte =
          at_ < start_.size() ? start_[at_] : round_[(at_ - start_.size()) % round_.size()];
      ++at_;
      if (const auto key = decoder_.feed(static_cast<unsigned char>(byte))) return *key;
    }
  }

 private:
  std::string_view start_;
  std::string_view round_;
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
  if (argc != 4 || argv[3][0] == '\0') {
    std::fputs("usage: mudfangs_web_soak SCENES START ROUND\n", stderr);
    return 2;
  }
  const std::uint64_t scenes = std::strtoull(argv[1], nullptr, 10);
  NullSink sink;
  AnsiEncoder encoder(sink);
  SoakKeyboard keyboard(argv[2], argv[3]);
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
