#include "combat/battle_rewards.hpp"

#include <array>
#include <string_view>

#include "console/whole_text.hpp"
#include "flow/way_back.hpp"
#include "game/draws.hpp"
#include "state/levels.hpp"

namespace mudfangs {
namespace {

// What a loot draw gives. An item comes only when not owned yet, and, where `needs` is set, only
// while that item is owned but not equipped; a count rises while below `most`.
struct Loot {
  ItemState GameState::*item;
  ItemState GameState::*needs;
  int GameState::*count;
  int most;
  std::string_view message;
};

// Indexed by the draw; a 5 gives nothing.
constexpr std::array<Loot, 5> loot_table{{
    {&GameState::dagger, nullptr, nullptr, 0, "You receive a dagger from the enemy."},
    {&GameState::sword, &GameState::dagger, nullptr, 0, "You receive a sword from the enemy."},
    {&GameState::leather_armor, &GameState::sword, nullptr, 0,
     "You receive leather armor from the enemy."},
    {nullptr, nullptr, &GameState::heal_potions, most_loot_potions,
     "You receive a heal potion from the enemy."},
    {nullptr, nullptr, &GameState::bombs, most_bombs, "You receive a bomb from the enemy."},
}};
static_assert(loot_draw.high == static_cast<int>(loot_table.size()));
// From this draw on, a draw that gives nothing (a bomb the hero cannot carry, or a 5) earns a
// fresh pass of the whole scene; below it, it simply ends the battle.
constexpr int first_rerun_roll = 4;

bool loot_applies(const GameState& state, const Loot& loot) {
  if (loot.count) return state.*loot.count < loot.most;
  return state.*loot.item == ItemState::not_owned &&
         (!loot.needs || state.*loot.needs == ItemState::owned);
}

void give(GameState& state, const Loot& loot) {
  if (loot.count) {
    ++(state.*loot.count);
  } else {
    state.*loot.item = ItemState::owned;
  }
}

// Each level is checked once, on the level the checks before it left, so one win can bring
// several levels. Hit points stay as they are: only their ceiling rises.
void level_ups(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  for (const Level& next : level_table) {
    if (state.level != next.level - 1 || state.experience < next.experience) continue;
    // In pieces, so that no line is built on the heap.
    console.print_text("You've reached level ");
    console.print_text(WholeText(next.level).view());
    console.print_text("! max HP = ");
    console.print_text(WholeText(next.max_hp).view());
    console.print_line("");
    console.print_line("");
    state.level = next.level;
    if (next.level == highest_level) console.print_line("This is the highest level you can reach!");
    console.pause_keeping_colour("Press Enter.");
    console.print_line("");
  }
}

}  // namespace

// Follows the battle's win lines on the same screen.
Scene battle_rewards(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.set_color(Colour::light_green);
  level_ups(game);

  const int loot_roll = draw(console, loot_draw);
  if (loot_roll < static_cast<int>(loot_table.size())) {
    const Loot& loot = loot_table[static_cast<std::size_t>(loot_roll)];
    if (loot_applies(state, loot)) {
      console.set_color(Colour::magenta);
      console.print_line(loot.message);
      give(state, loot);
      console.pause("Press Enter");
      return end_of_battle;
    }
  }
  if (loot_roll >= first_rerun_roll) return battle_rewards;
  return end_of_battle;
}

Scene end_of_battle(Game& game) {
  game.state.steps = 0;
  game.state.encounter_at = draw_encounter(game.console);
  return enter_room;
}

}  // namespace mudfangs
