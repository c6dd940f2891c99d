#include "combat/random_battle.hpp"

#include <algorithm>
#include <string>

#include "combat/battle_moves.hpp"
#include "combat/battle_rewards.hpp"
#include "combat/death_scene.hpp"
#include "console/whole_text.hpp"
#include "flow/way_back.hpp"

namespace mudfangs {
namespace {

// Each win line states what the win gives.
static_assert(std::all_of(monster_kinds.begin(), monster_kinds.end(), [](const MonsterKind& kind) {
  return states_number(kind.win_line, "You recieve ", kind.experience, " exp points!");
}));

// Draws again until the monster may be met at the hero's level; nothing is shown meanwhile.
const MonsterKind& draw_monster(Game& game) {
  for (;;) {
    const int monster_roll = game.console.random_whole(1, static_cast<int>(monster_kinds.size()));
    const MonsterKind& monster = monster_kinds[monster_roll - 1];
    if (monster.from_level <= game.state.level) return monster;
  }
}

Scene win(Game& game, const MonsterKind& monster) {
  Console& console = game.console;
  console.print_line("");
  console.set_color(Colour::magenta);
  console.print_line("You have won the battle!");
  console.print_line("");
  console.print_line(monster.win_line);
  game.state.experience += monster.experience;
  console.print_line("");
  console.pause_keeping_colour("Press Enter.");
  return battle_rewards;
}

}  // namespace

// One battle is one scene: its turns loop here, so the scene stack stays flat.
Scene random_battle(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  const MonsterKind& monster = draw_monster(game);
  int monster_hp = monster.hit_points;
  console.set_color(Colour::red);
  console.print_line(monster.opening);
  console.pause("Press Enter");

  for (;;) {
    console.clear_screen();
    console.set_color(Colour::blue);
    const std::string reply = ask_battle_question(game, monster.question);
    console.print_line("");
    const HeroMove move = hero_move(game, monster, reply);
    if (move == HeroMove::quit) return title_menu;
    if (move == HeroMove::refused) continue;
    if (move == HeroMove::bombed) {
      monster_hp = monster.bomb_kills ? 0 : monster_hp - monster.bomb_damage;
    }
    // A thrown bomb is followed by the blow of the same turn; a potion takes the whole turn.
    if (move != HeroMove::healed) {
      monster_hp -= hero_blow(game, monster, reply);
      if (monster_hp < 1) return win(game, monster);
      console.print_line("");
    }

    const int monster_blow = console.random_whole(monster.strike_low, monster.strike_high);
    if (monster.can_miss && monster_blow == 0) {
      console.set_color(Colour::red);
      console.print_line(monster.miss_line);
      console.pause("Press Enter.");
      continue;
    }
    opponent_strikes(game, monster, monster_blow);
    if (state.hp < 1) return death_scene;
    console.print_line("");
    console.pause(monster.turn_end_pause);
  }
}

}  // namespace mudfangs
