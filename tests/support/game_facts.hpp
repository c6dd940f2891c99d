#pragma once

// What the players from the outside (the autopilot, the end-to-end tests, the fuzz seeds) know
// about the game, each said once. Where the game keeps a fact in a table of its own, that table
// is read instead.

#include <array>
#include <string>
#include <string_view>

#include "combat/battle_rewards.hpp"
#include "state/game_state.hpp"
#include "state/monsters.hpp"
#include "state/room_facts.hpp"
#include "support/opening_keys.hpp"
#include "world/wall_puzzle.hpp"

namespace mudfangs::harness::facts {

// The prompts, as they stand left of the cursor.
inline constexpr std::string_view menu_question = "Which do you choose?";
inline constexpr std::string_view pause_start = "Press ";  // every pause: Enter goes on
inline constexpr std::string_view equip_question = "What would you like to equip?";
inline constexpr std::string_view play_again = "Would you like to play again? (y/n)";
inline constexpr std::string_view room_prompt = "?";
inline const std::string battle_question =
    "Do you want to (a)ttack, use a (b)omb, use a (h)eal potion, or (q)uit the game";

// The wall puzzle in the order of its draw, 1 to 5: the start of its prompt, under the question,
// and the word that opens the door.
inline constexpr std::string_view puzzle_question =
    "How would you like to arrange the letters in the slots?";
struct Riddle {
  std::string_view prompt;
  std::string_view answer;
};
inline constexpr std::array<Riddle, 5> riddles{{{"nothing is what it", "seems"},
                                                {"cats have 9", "lives"},
                                                {"eqyptians", "cats"},
                                                {"what goes up must come", "down"},
                                                {"peter piper", "peppers"}}};

// True when the row shows a monster's opening line.
constexpr bool monster_attacks(std::string_view row) {
  for (const MonsterKind& kind : monster_kinds) {
    if (row == kind.opening) return true;
  }
  return false;
}

// On into the cell with the gate open: the key found and turned in the gate.
inline const std::string into_the_open_cell = into_the_cell + "x\r\rt\r\r";

// The ways out of each room, as (letter, room); a way that needs something opened first names
// the lock. The map test holds the rooms' own rows to exactly these ways.
enum class Lock { none, gate, wall, ice, door };
struct Way {
  char letter = 0;
  int to = 0;
  Lock lock = Lock::none;
  bool counts_step = true;  // towards the next battle
};
using Ways = std::array<Way, 4>;
inline constexpr std::array<Ways, room_count> ways{{
    {},
    {{{'w', 2, Lock::gate}}},
    {{{'n', 3}}},
    {{{'n', 4}, {'s', 2}, {'w', 15}}},
    {{{'e', 6, Lock::wall}, {'s', 3}, {'w', 5}}},
    {{{'e', 4}}},
    {{{'e', 8}, {'w', 4}}},
    {},
    {{{'n', 9}, {'w', 6}}},
    {{{'n', 10, Lock::ice}, {'s', 8}}},
    {{{'n', 12}, {'e', 13}, {'s', 9}, {'w', 11}}},
    {{{'e', 10}}},
    {{{'s', 10}}},
    {{{'w', 10}}},
    {},
    {{{'e', 3}, {'w', 16}}},
    {{{'e', 15}, {'s', 20, Lock::none, false}, {'w', 17}}},
    {{{'n', 18}, {'e', 16}}},
    {{{'n', 19}, {'s', 17}}},
    {{{'s', 18}}},
    {{{'n', 16}, {'e', 21, Lock::door}}},
    {{{'w', 20}}},
}};

// The ranges of the game's whole-number draws, for choosing a draw's value; the game's own where
// its tables state them.
using Range = DrawRange;
inline constexpr Range encounter_step = encounter_draw;
inline constexpr Range passage = passage_draw;
inline constexpr Range puzzle = puzzle_draw;
inline constexpr Range loot = loot_draw;

}  // namespace mudfangs::harness::facts
