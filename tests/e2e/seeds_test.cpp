// The seeds of real play in the game fuzzer's corpus are what their scripts write, and each
// still plays the way it is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "play_seeds.hpp"
#include "support/byte_keyboard.hpp"

namespace mudfangs::e2e {
namespace {

std::string checked_in(const std::string& name) {
  std::ifstream in(std::string(MUDFANGS_GAME_CORPUS) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Replay {
  std::string screen;  // every row, each ended by a line end
  bool program_ended = false;
};

// The seed's first lines and all its draws, as the game fuzzer plays them.
Replay replay(const fuzz::PlaySeed& seed, std::size_t lines) {
  std::string keys;
  for (std::size_t line = 0; line < lines; ++line) keys += seed.lines[line] + "\n";
  ByteKeyboard keyboard(keys);
  fuzz::ByteRandom random(seed.draws);
  Console console(keyboard, random);
  Game game{{}, console};
  Replay replayed;
  replayed.program_ended = !run_scenes(game, title_menu).input_ended;
  for (int row = 1; row <= screen_rows; ++row) replayed.screen += console.screen().text(row) + "\n";
  return replayed;
}

struct Ending {
  const char* seed;
  std::size_t last_lines_left_off;  // to see the ending before the title comes back
  const char* shown;
};

constexpr Ending endings[] = {
    {"play_victory", 0, "----------THE END----------"},
    {"play_defeat_by_draconis", 0, "as the sword of Draconis cuts through"},
    {"play_death_by_the_vents", 0, "You're trapped, left to rot here as Draconis had planned."},
    {"play_death_at_the_puzzle", 2, "soaring into your body and piercing your heart."},
    {"play_death_in_battle", 0, "The PUDGIE attacks you for 6 hit points"},
};

TEST(PlaySeeds, TheCorpusHoldsWhatTheScriptsWriteAndEachEndsItsWay) {
  const std::vector<fuzz::PlaySeed> seeds = fuzz::play_seeds();
  ASSERT_EQ(seeds.size(), std::size(endings));
  for (const fuzz::PlaySeed& seed : seeds) {
    EXPECT_EQ(checked_in(seed.name), seed.bytes()) << seed.name << ": run mudfangs_write_seeds";
    EXPECT_TRUE(replay(seed, seed.lines.size()).program_ended) << seed.name;
    const Ending* ending = std::find_if(std::begin(endings), std::end(endings),
                                        [&](const Ending& e) { return seed.name == e.seed; });
    ASSERT_NE(ending, std::end(endings)) << seed.name;
    const Replay shown = replay(seed, seed.lines.size() - ending->last_lines_left_off);
    EXPECT_NE(shown.screen.find(ending->shown), std::string::npos) << seed.name << "\n"
                                                                   << shown.screen;
  }
}

}  // namespace
}  // namespace mudfangs::e2e
