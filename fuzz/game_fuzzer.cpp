// The whole game from the title menu on the virtual console. The input up to its first NUL byte
// is what the player types, decoded as the real terminal decodes its bytes; every byte after it
// is one random draw, byte / 256, and once those run out every draw is 0.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "console/console.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "play_seeds.hpp"
#include "support/byte_keyboard.hpp"

namespace {

using namespace mudfangs;

// Rebuilds the screen from the change notices alone, as the real terminal does, and checks that
// nothing is ever drawn outside the text area.
class Mirror final : public ScreenListener {
 public:
  void on_clear(std::uint8_t) override {
    for (auto& row : rows_) row.fill(' ');
  }
  void on_text(int row, int col, std::uint8_t, std::string_view text) override {
    FUZZ_CHECK(row >= 1 && row <= text_rows && col >= 1 && !text.empty());
    FUZZ_CHECK(col + static_cast<int>(text.size()) - 1 <= screen_cols);
    for (char ch : text) {
      FUZZ_CHECK(ch >= ' ' && ch <= '~');
      rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col++ - 1)] = ch;
    }
  }
  void on_scroll() override {
    std::move(rows_.begin() + 1, rows_.begin() + text_rows, rows_.begin());
    rows_[text_rows - 1].fill(' ');
  }
  std::string text(int row) const {
    const auto& cells = rows_[static_cast<std::size_t>(row - 1)];
    std::string line(cells.begin(), cells.end());
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }

 private:
  std::array<std::array<char, screen_cols>, screen_rows> rows_ = [] {
    std::array<std::array<char, screen_cols>, screen_rows> blank{};
    for (auto& row : blank) row.fill(' ');
    return blank;
  }();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(input.find('\0'), input.size());
  ByteKeyboard keyboard(input.substr(0, split));  // decoded as the real terminal decodes
  fuzz::ByteRandom random(split < input.size() ? input.substr(split + 1) : std::string_view{});
  Mirror mirror;
  Console console(keyboard, random, &mirror);
  Game game{{}, console};
  run_scenes(game, title_menu);

  const Screen& screen = console.screen();
  FUZZ_CHECK(screen.row() >= 1 && screen.row() <= text_rows);
  FUZZ_CHECK(screen.col() >= 1 && screen.col() <= screen_cols);
  FUZZ_CHECK(screen.text(screen_rows).empty());
  for (int row = 1; row <= screen_rows; ++row) FUZZ_CHECK(mirror.text(row) == screen.text(row));
  return 0;
}
