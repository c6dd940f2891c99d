#include "play_seeds.hpp"

#include <cctype>
#include <string_view>

#include "state/monsters.hpp"
#include "support/draw.hpp"
#include "support/game_facts.hpp"

namespace mudfangs::fuzz {
namespace {

namespace facts = harness::facts;

// The byte whose draw gives value among the whole numbers of the range.
char draw(int value, facts::Range range) {
  return static_cast<char>(static_cast<int>(test::draw(value, range.low, range.high) * 256));
}
char draw(int value, int low, int high) {
  return draw(value, facts::Range{low, high});
}

std::string capitalised(std::string_view word) {
  std::string text(word);
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

const MonsterKind& pudgie = monster_kinds[0];

struct Script {
  PlaySeed seed;

  Script& type(std::initializer_list<std::string> lines) {
    seed.lines.insert(seed.lines.end(), lines);
    return *this;
  }
  Script& draws(std::initializer_list<char> values) {
    seed.draws.append(values);
    return *this;
  }
  // A pudgie met with the saber in hand: two blows, a miss between them, the loot.
  Script& pudgie_battle(int loot_roll, bool level_up) {
    draws({0, 0, 0, 0, draw(loot_roll, facts::loot), 0});
    type({"", "a", "", "a", ""});
    if (level_up) type({""});
    return type({""});
  }
};

// From the title through the hidden room, the saber, the mallet and the wall puzzle.
Script to_the_open_door() {
  Script game;
  // The first monster at the fifth step; the passage under the long hall.
  game.draws({0, draw(4, facts::passage)});
  game.type({"1", "", ""});
  game.type({"x", "", "t", "", "w"}).type({"n"}).type({"x", "", "z", "t", ""}).type({"i", "9", ""});
  game.type({"w", "w", "w"}).pudgie_battle(0, false);
  game.type({"n", "n", "x", "", "t", ""}).type({"s", "s", "e"}).pudgie_battle(3, true);
  game.type({"s", "x"});
  game.draws({draw(2, facts::puzzle)});
  return game.type({capitalised(facts::riddles[1].answer), ""});
}

Script to_draconis() {
  Script game = to_the_open_door();
  game.type({"e", "t", "", "w", "n", "e", "e"}).pudgie_battle(3, false);
  game.type({"n", "m", "", "w", "t", "", "e"}).type({"e", "e"}).pudgie_battle(3, false);
  game.type({"n", "c", "", "n", "w", "t", "", "e", "n"}).pudgie_battle(3, true);
  return game.type({"d", ""}).type({"s", "e", "d"}).type({""});
}

PlaySeed victory() {
  Script game = to_draconis();
  const char strongest =
      draw(draconis.hero_blow_high, draconis.hero_blow_low, draconis.hero_blow_high);
  for (char turn : std::string_view("aaaaahaaahaahaahaaah")) {
    if (turn == 'a') game.draws({strongest});
    game.draws({0});
    game.type({std::string(1, turn), ""});
  }
  game.draws({strongest});
  game.type({"a"});
  game.seed.name = "play_victory";
  return game.seed;
}

PlaySeed defeat_by_draconis() {
  Script game = to_draconis();
  for (int turn = 0; turn < 3; ++turn) {
    game.draws({0, '\xff'});  // the hero's weakest blow, Draconis's strongest
    game.type({"a", ""});
  }
  game.type({"Y", "n"});
  game.seed.name = "play_defeat_by_draconis";
  return game.seed;
}

PlaySeed death_by_the_vents() {
  Script game = to_the_open_door();
  game.type({"e", "t", "", "v", "N", "n"});
  game.seed.name = "play_death_by_the_vents";
  return game.seed;
}

PlaySeed death_at_the_puzzle() {
  Script game;
  game.draws({draw(9, facts::encounter_step), draw(1, facts::passage), draw(1, facts::puzzle)});
  std::string wrong(facts::riddles[0].answer);
  wrong[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(wrong[3])));  // "seeMs"
  game.type({"1", "", "", "x", "", "t", "", "w", "n", "w", "w", "s", "x", wrong, "y", "3"});
  game.seed.name = "play_death_at_the_puzzle";
  return game.seed;
}

// Answers that keep a blow of 0 against a pudgie's strongest blows, at 30 hit points.
PlaySeed death_in_battle() {
  Script game;
  game.draws({0, 0, 0});  // the first monster at the fifth step, passage 1, a pudgie
  const char strongest = draw(pudgie.strike_high, pudgie.strike_low, pudgie.strike_high);
  for (int blow = 0; blow < 5; ++blow) game.draws({strongest});
  game.type({"1", "", "", "x", "", "t", "", "w", "n", "s", "n", "s", ""});
  for (int turn = 0; turn < 4; ++turn) game.type({"x", ""});
  game.type({"x", "n"});
  game.seed.name = "play_death_in_battle";
  return game.seed;
}

}  // namespace

std::string PlaySeed::bytes() const {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out + '\0' + draws;
}

std::vector<PlaySeed> play_seeds() {
  return {victory(), defeat_by_draconis(), death_by_the_vents(), death_at_the_puzzle(),
          death_in_battle()};
}

}  // namespace mudfangs::fuzz
