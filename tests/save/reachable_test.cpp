// The reader against real play: every state a game saves on its way is read back as itself. The
// games are the autopilot's, played to their ends, and random play as the fuzzer's, on many seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/random.hpp"
#include "menus/continue_game.hpp"
#include "save/save_text.hpp"
#include "save/saved_game.hpp"
#include "support/autopilot.hpp"
#include "support/byte_keyboard.hpp"
#include "support/opening_keys.hpp"
#include "support/saves.hpp"

namespace mudfangs {
namespace {

// Keeps every text the game saves.
class RecordingStore final : public SaveStore {
 public:
  Claim claim(std::string&) override { return Claim::ours; }
  Loaded load() override { return {}; }
  Saved save(std::string_view text) override {
    texts.emplace_back(text);
    return {true, std::nullopt};
  }
  StoreFailure remove() override { return std::nullopt; }
  StoreFailure set_aside() override { return std::nullopt; }

  std::vector<std::string> texts;
};

// One game from the start of play on this keyboard and random source, saving into a recording
// store.
struct Recorded {
  Recorded(Keyboard& keyboard, RandomSource& random) : lines(keyboard), console(lines, random) {
    game.saved_game = &saved;
  }
  // Plays to the end: every save must read back as itself.
  ::testing::AssertionResult every_save_reads_back(std::size_t& saves) {
    run_scenes(game, start_of_play);
    for (const std::string& text : store.texts) {
      const ReadSave read = read_save(text);
      if (!read.state) return ::testing::AssertionFailure() << read.refusal << " in\n" << text;
      if (test::saved_text(*read.state) != text) {
        return ::testing::AssertionFailure() << "changed\n" << text;
      }
    }
    saves += store.texts.size();
    return ::testing::AssertionSuccess();
  }

  RecordingStore store;
  SavedGame saved{store};
  test::LineByLine lines;
  Console console;
  Game game{{}, console};
};

TEST(EveryStateAGameSaves, IsReadBackFromTheAutopilotsGames) {
  std::size_t saves = 0;
  int won = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    harness::Autopilot pilot;
    ClockRandom random(seed);
    Recorded play(pilot, random);
    pilot.watch(play.game);
    ASSERT_TRUE(play.every_save_reads_back(saves)) << "seed " << seed;
    EXPECT_TRUE(pilot.stuck_at().empty()) << "seed " << seed << ": " << pilot.stuck_at();
    if (!pilot.lost()) ++won;
  }
  EXPECT_GT(won, 0);
  EXPECT_GT(saves, 1000U);
}

// Lines a player might type, the commands of every room and battle weighted up, the title's quit
// and the room's q down, so that games go on long enough to get somewhere.
std::string random_line(std::mt19937& engine) {
  static const std::vector<std::string_view> common{
      "n", "e", "s", "w", "n", "e", "s", "w", "x", "t", "x", "t", "a", "a", "a", "b", "h",
      "l", "i", "m", "c", "d", "z", "v", "y", "1", "2", "4", "6", "8", "9", "3", "",  "q"};
  static const std::vector<std::string_view> rare{"seems",   "lives", "cats", "down",
                                                  "peppers", "n",     "Y",    "x\bt"};
  const std::size_t pick = engine() % (common.size() * 8 + rare.size());
  const std::string_view line =
      pick < common.size() * 8 ? common[pick % common.size()] : rare[pick - common.size() * 8];
  // The title's 3 and a room's q end the game at once: rarer than the rest.
  if ((line == "3" || line == "q") && engine() % 8 != 0) return "n\r";
  return std::string(line) + "\r";
}

TEST(EveryStateAGameSaves, IsReadBackFromRandomPlay) {
  std::size_t saves = 0;
  std::size_t at_the_limit = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    std::mt19937 engine(seed);
    std::string bytes = harness::facts::into_the_cell;
    for (int line = 0; line < 1500; ++line) bytes += random_line(engine);
    ByteKeyboard keyboard(bytes);  // decoded as the real terminal decodes
    ClockRandom random(seed);
    Recorded play(keyboard, random);
    // Some games start with a kept blow at the largest a save holds, or grown past it.
    if (seed % 3 != 0) play.game.state.attack_damage = seed % 3 == 1 ? 999'999'999 : 1'000'000'006;
    ASSERT_TRUE(play.every_save_reads_back(saves)) << "seed " << seed;
    for (const std::string& text : play.store.texts) {
      if (text.find("\nattack_damage 999999999\n") != std::string::npos) ++at_the_limit;
    }
  }
  EXPECT_GT(saves, 5000U);
  EXPECT_GT(at_the_limit, 0U);
}

// The autopilot's way to the win, with a random line typed instead of its own now and then:
// detours (a potion drunk, a weapon swapped, a room walked back, a battle fled) from states only
// a player who gets far can reach.
class Detours final : public Keyboard {
 public:
  Detours(harness::Autopilot& pilot, std::uint32_t seed) : pilot_(pilot), engine_(seed) {}
  Key next_key() override {
    if (!own_.empty()) {
      const Key key = own_.front();
      own_.pop_front();
      return key;
    }
    if (!piloting_ && engine_() % 6 == 0) {
      for (const char ch : random_line(engine_)) {
        own_.push_back(ch == '\r' ? Key{Key::Kind::enter} : Key{Key::Kind::character, ch});
      }
      return next_key();
    }
    const Key key = pilot_.next_key();
    piloting_ = key.kind == Key::Kind::character;  // its line goes on to its Enter
    return key;
  }

 private:
  harness::Autopilot& pilot_;
  std::mt19937 engine_;
  std::deque<Key> own_;
  bool piloting_ = false;
};

TEST(EveryStateAGameSaves, IsReadBackFromTheAutopilotsGamesWithDetours) {
  std::size_t saves = 0;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    harness::Autopilot pilot(5000);
    Detours detours(pilot, seed);
    ClockRandom random(seed);
    Recorded play(detours, random);
    pilot.watch(play.game);
    ASSERT_TRUE(play.every_save_reads_back(saves)) << "seed " << seed;
  }
  EXPECT_GT(saves, 10000U);
}

}  // namespace
}  // namespace mudfangs
