#include "save/reachable.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "state/equipment.hpp"
#include "state/levels.hpp"
#include "state/monsters.hpp"
#include "state/room_facts.hpp"

namespace mudfangs {
namespace {

// Every experience below this is looked up; above it every sum is reachable (checked below).
constexpr int looked_up_experience = 512;

// Which totals the battles can add up to: each win adds the reward of a monster met at the level
// the experience before it gave.
constexpr std::array<bool, looked_up_experience> reachable_totals = [] {
  std::array<bool, looked_up_experience> reachable{};
  reachable[0] = true;
  for (int total = 0; total < looked_up_experience; ++total) {
    if (!reachable[static_cast<std::size_t>(total)]) continue;
    for (const MonsterKind& monster : monster_kinds) {
      const int next = total + monster.experience;
      if (monster.from_level <= level_for(total) && next < looked_up_experience) {
        reachable[static_cast<std::size_t>(next)] = true;
      }
    }
  }
  return reachable;
}();

// The smallest reward of a monster met from the first level on: once that many totals in a row
// are reachable, so is every total after them.
constexpr int smallest_first_reward = [] {
  int smallest = looked_up_experience;
  for (const MonsterKind& monster : monster_kinds) {
    if (monster.from_level == 1) smallest = std::min(smallest, monster.experience);
  }
  return smallest;
}();
static_assert(smallest_first_reward > 0 && smallest_first_reward < looked_up_experience);
static_assert(std::all_of(reachable_totals.end() - smallest_first_reward, reachable_totals.end(),
                          [](bool reachable) { return reachable; }));

constexpr bool reachable_experience(int experience) {
  if (experience < 0) return false;
  return experience >= looked_up_experience ||
         reachable_totals[static_cast<std::size_t>(experience)];
}

constexpr bool owned(ItemState item) {
  return item != ItemState::not_owned;
}

// The cell as a new game leaves it, with only what can be done in it: the note, the key and the
// gate; the draws and the kept blow are whatever they were.
bool only_the_cell_changed(const GameState& state) {
  GameState fresh = new_game_state(state.attack_damage);
  fresh.room = cell_number;
  fresh.note_taken = state.note_taken;
  fresh.key_found = state.key_found;
  fresh.cell_gate_open = state.cell_gate_open;
  fresh.encounter_at = state.encounter_at;
  fresh.passage_location = state.passage_location;
  return state == fresh;
}

// The lock on the one way into a span of rooms: the cell's gate before every room but the cell,
// the stone wall east of the fork before the tunnels beyond it, the ice wall before the rooms
// north of the ice hall, and the puzzle's door before the decorative room.
struct Lock {
  int first_room, last_room;
  bool GameState::*open;
  std::string_view shut;
};

constexpr std::array<Lock, 4> locks{{
    {2, 21, &GameState::cell_gate_open, "room is behind the shut cell gate"},
    {6, 9, &GameState::stone_wall_destroyed, "room is behind the standing stone wall"},
    {10, 13, &GameState::ice_wall_melted, "room is behind the ice wall"},
    {21, 21, &GameState::door_unlocked, "room is behind the locked door"},
}};

bool reached(const GameState& state, int room) {
  return std::all_of(locks.begin(), locks.end(), [&](const Lock& lock) {
    return room < lock.first_room || room > lock.last_room || state.*lock.open;
  });
}

// The reason for too many potions names the loot's cap in a word; the word must be the cap's.
constexpr std::string_view above_loot_potions =
    "heal_potions is above the loot's five without the decorative room's";
constexpr std::array<std::string_view, 10> number_words{"zero", "one", "two",   "three", "four",
                                                        "five", "six", "seven", "eight", "nine"};
static_assert([] {
  constexpr std::string_view before = "the loot's ";
  const std::size_t at = above_loot_potions.find(before);
  if (at == std::string_view::npos || most_loot_potions < 0 ||
      static_cast<std::size_t>(most_loot_potions) >= number_words.size()) {
    return false;
  }
  const std::string_view word = number_words[static_cast<std::size_t>(most_loot_potions)];
  const std::string_view rest = above_loot_potions.substr(at + before.size());
  return rest.starts_with(word) && rest.substr(word.size()).starts_with(' ');
}());

// One rule the scenes keep: when it does not hold, the reason.
struct Rule {
  bool (*holds)(const GameState&);
  std::string_view broken;
};

constexpr std::array<Rule, 21> rules{{
    {[](const GameState& s) { return s.level == level_for(s.experience); },
     "level does not match experience"},
    {[](const GameState& s) { return reachable_experience(s.experience); },
     "experience is no sum of battle rewards"},
    {[](const GameState& s) { return s.hp <= level_row(s.level).max_hp; },
     "hp is above the level's maximum"},
    // Only a battle hurts, and one that is not won ends the game.
    {[](const GameState& s) { return s.experience > 0 || s.hp == level_row(s.level).max_hp; },
     "hp is below the maximum with no battle won"},
    {[](const GameState& s) { return s.steps < s.encounter_at; },
     "steps is not below encounter_at"},
    {[](const GameState& s) {
       return s.note_taken || (s.room == cell_number && s.key_found == KeyState::not_found);
     },
     "note_taken is 0 after the first command"},
    {[](const GameState& s) { return s.room != cell_number || only_the_cell_changed(s); },
     "room is the cell with more done than the cell allows"},
    {[](const GameState& s) { return s.cell_gate_open == (s.key_found == KeyState::in_the_gate); },
     "cell_gate_open does not match key_found"},
    {[](const GameState& s) { return !s.has_mallet || s.chest_opened; },
     "has_mallet with the chest shut"},
    {[](const GameState& s) { return !s.stone_wall_destroyed || s.has_mallet; },
     "stone_wall_destroyed without the mallet"},
    {[](const GameState& s) { return !s.ice_wall_melted || s.has_fire_scroll; },
     "ice_wall_melted without the fire scroll"},
    {[](const GameState& s) { return !s.ice_wall_melted || s.stone_wall_destroyed; },
     "ice_wall_melted with the stone wall standing"},
    {[](const GameState& s) { return !owned(s.lance) || s.ice_wall_melted; },
     "lance is owned with the ice wall standing"},
    {[](const GameState& s) { return !s.vents_found || s.door_unlocked; },
     "vents_found with the door locked"},
    {[](const GameState& s) { return owned(s.saber) == s.hidden_room_collapsed; },
     "saber does not match hidden_room_collapsed"},
    {[](const GameState& s) {
       return s.experience > 0 || (!owned(s.dagger) && s.bombs == 0 && s.heal_potions <= 1 &&
                                   (s.heal_potions == 0 || s.vents_found));
     },
     "battle loot with no battle won"},
    {[](const GameState& s) { return !owned(s.sword) || owned(s.dagger); },
     "sword is owned without the dagger"},
    {[](const GameState& s) { return !owned(s.leather_armor) || owned(s.sword); },
     "leather_armor is owned without the sword"},
    {[](const GameState& s) { return s.heal_potions <= most_loot_potions || s.vents_found; },
     above_loot_potions},
    {[](const GameState& s) {
       return std::count_if(weapons.begin(), weapons.end(), [&](ItemState GameState::*weapon) {
                return s.*weapon == ItemState::equipped;
              }) <= 1;
     },
     "more than one weapon is equipped"},
    {[](const GameState& s) {
       for (std::size_t flag = 0; flag < s.passage_found.size(); ++flag) {
         const Passage& place = passages[flag];
         const bool here = place.location == s.passage_location;
         if (s.passage_found[flag] && (!here || !reached(s, place.room))) return false;
         if (here && s.hidden_room_collapsed && !s.passage_found[flag]) return false;
       }
       return true;
     },
     "passage_found does not match passage_location"},
}};

}  // namespace

std::optional<std::string_view> unreachable(const GameState& state) {
  for (const Lock& lock : locks) {
    if (state.room >= lock.first_room && state.room <= lock.last_room && !(state.*lock.open)) {
      return lock.shut;
    }
  }
  for (const Rule& rule : rules) {
    if (!rule.holds(state)) return rule.broken;
  }
  return std::nullopt;
}

}  // namespace mudfangs
