#include "character/stats_screen.hpp"

#include <string>

#include "console/whole_text.hpp"
#include "flow/way_back.hpp"
#include "state/levels.hpp"

namespace mudfangs {

// Printed under the command line in the room's colour: no clear, no colour of its own.
Scene stats_screen(Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  const Level& level = level_row(state.level);
  console.print_text("You are on level");
  console.print_number(level.level);
  console.print_numbered_line("with", state.experience, "experience points.");
  if (level.level < highest_level) {
    const Level& next = level_row(level.level + 1);
    console.print_numbered_line("You need", next.experience - state.experience,
                                "more experience before your next level up.");
  } else {
    console.print_line("This is the master level!");
  }
  std::string most = "/";
  most += WholeText(level.max_hp).view();  // built in place: GCC 12 misreads "/" + s
  console.print_numbered_line("hp =", state.hp, most);
  return pause_then_room;
}

}  // namespace mudfangs
