// Writes the page's module of the game's colour order: the ANSI colour index (0 to 7, and 8 to 15
// for the bright ones) that the game's ANSI encoder sends for each of the game's colour numbers,
// read from the bytes the encoder sends, so that the page's two views cannot disagree with it.
//     node mudfangs_colour_order.js OUT.mjs
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "console/ansi_encoder.hpp"
#include "console/screen.hpp"

namespace {

// Keeps the first bytes sent, which are all one colour's run needs.
class Bytes final : public mudfangs::ByteSink {
 public:
  void send(std::string_view bytes) override {
    const std::size_t size = std::min(bytes.size(), kept_.size() - used_);
    std::copy_n(bytes.begin(), size, kept_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ += size;
  }
  std::string_view sent() const { return {kept_.data(), used_}; }

 private:
  std::array<char, 64> kept_{};
  std::size_t used_ = 0;
};

// The foreground colour of the last SGR sequence before the text, or -1.
int ansi_index(std::uint8_t colour) {
  constexpr std::string_view text = "x";
  Bytes bytes;
  mudfangs::AnsiEncoder encoder(bytes);
  encoder.on_text(1, 1, colour, text);
  encoder.flush(mudfangs::Screen{});
  const std::string_view sent = bytes.sent();
  const std::size_t at_text = sent.rfind(text);
  const std::size_t at_sgr = sent.rfind("\x1b[", at_text);
  if (at_text == std::string_view::npos || at_sgr == std::string_view::npos ||
      sent[at_text - 1] != 'm') {
    return -1;
  }
  int found = -1;
  int number = 0;
  for (std::size_t at = at_sgr + 2; at < at_text; ++at) {
    const char ch = sent[at];
    if (ch >= '0' && ch <= '9') {
      number = number * 10 + (ch - '0');
      continue;
    }
    if (number >= 30 && number <= 37) found = number - 30;
    if (number >= 90 && number <= 97) found = number - 90 + 8;
    number = 0;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mudfangs_colour_order OUT.mjs\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs(
      "// Made by the web build (web/colour_order.cpp) from the bytes the game's ANSI encoder\n"
      "// sends: the ANSI colour index of each of the game's colour numbers, 0 to 15.\n"
      "export const ansiIndex = [",
      out);
  for (int colour = 0; colour < 16; ++colour) {
    const int index = ansi_index(static_cast<std::uint8_t>(colour));
    if (index < 0) {
      std::fprintf(stderr, "mudfangs_colour_order: no colour sent for colour %d\n", colour);
      std::fclose(out);
      std::remove(argv[1]);
      return 1;
    }
    std::fprintf(out, colour == 0 ? "%d" : ", %d", index);
  }
  std::fputs("];\n", out);
  if (std::ferror(out) != 0 || std::fclose(out) != 0) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
