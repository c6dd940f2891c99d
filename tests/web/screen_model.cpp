// The native side of the browser tests: the real scenes on the virtual screen with the seeded
// clock source, so that the page's terminal can be compared with the game's own model.
//     mudfangs_web_model screen SEED < KEYS   the model after these keys, as JSON
//     mudfangs_web_model win                  a seed and the lines that win the game with it
// Keys are bytes as typed: printable characters, \r for Enter, \x7f for Backspace.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "support/autopilot.hpp"
#include "support/byte_keyboard.hpp"

namespace {

using namespace mudfangs;

void print_screen(const Screen& screen, bool ended) {
  std::string out = "{\"ended\":";
  out += ended ? "true" : "false";
  out += ",\"cursor\":[" + std::to_string(screen.row()) + "," + std::to_string(screen.col()) + "]";
  out += ",\"rows\":[";
  for (int row = 1; row <= screen_rows; ++row) {
    out += row > 1 ? ",\"" : "\"";
    for (int col = 1; col <= screen_cols; ++col) {
      const char ch = screen.at(row, col).ch;
      if (ch == '"' || ch == '\\') out += '\\';
      out += ch;
    }
    out += '"';
  }
  out += "],\"colours\":[";
  for (int row = 1; row <= screen_rows; ++row) {
    out += row > 1 ? ",\"" : "\"";
    for (int col = 1; col <= screen_cols; ++col) {
      out += "0123456789abcdef"[screen.at(row, col).colour & 15];
    }
    out += '"';
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
}

int screen_after(std::uint32_t seed) {
  const std::string keys{std::istreambuf_iterator<char>(std::cin), {}};
  ByteKeyboard keyboard(keys);
  ClockRandom random(seed);
  Console console(keyboard, random);
  Game game{{}, console};
  const RunResult result = run_scenes(game, title_menu);
  print_screen(console.screen(), !result.input_ended);
  return 0;
}

int winning_game() {
  if (const auto won = harness::first_won_game(500)) {
    std::string out = "{\"seed\":" + std::to_string(won->seed) + ",\"lines\":[";
    bool first = true;
    for (const std::string& line : won->lines) {
      out += first ? "\"" : ",\"";
      first = false;
      for (const char ch : line) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
      }
      out += '"';
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
  }
  std::fputs("mudfangs_web_model: the pilot won no game\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "screen" && argc == 3) {
    return screen_after(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  }
  if (command == "win" && argc == 2) return winning_game();
  std::fputs("usage: mudfangs_web_model screen SEED < KEYS | mudfangs_web_model win\n", stderr);
  return 2;
}
