#include "character/stats_screen.hpp"

#include "character/levels.hpp"
#include "character/lines.hpp"
#include "world/common_scenes.hpp"

namespace mudfangs {

// Printed under the command line in the room's colour: no clear, no colour of its own.
Scene stats_screen(Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  const Level& level = level_row(state.level);
  print_numbered_line(console, level.stats_opening, state.experience, "experience points.");
  if (level.level < highest_level) {
    const Level& next = level_row(level.level + 1);
    print_numbered_line(console, "You need", next.experience - state.experience,
                        "more experience before your next level up.");
  } else {
    console.print_line("This is the master level!");
  }
  print_numbered_line(console, "hp =", state.hp, level.hp_ending);
  return pause_then_room;
}

void cap_hit_points(GameState& state) {
  const int max_hp = level_row(state.level).max_hp;
  if (state.hp > max_hp) state.hp = max_hp;
}

}  // namespace mudfangs
