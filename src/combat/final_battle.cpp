/*
 * Runs the fight with Draconis as a single scene that loops over turns until the hero quits, wins
 * or falls. Each turn takes a reply, applies the hero's move, then lets Draconis strike. Quitting
 * returns to the title menu, while the two endings close the saved game before showing their text.
 * Victory then ends the program, and defeat leads to the play-again question.
 */
#include "combat/final_battle.hpp"

#include <array>
#include <string>
#include <string_view>

#include "combat/battle_moves.hpp"
#include "combat/death_scene.hpp"
#include "flow/way_back.hpp"
#include "game/save_hooks.hpp"

namespace mudfangs {

// Like a random battle, but the taunt is wiped at once, no empty line follows the reply, and a
// bomb is neither followed by the hero's blow nor able to end the battle by itself.
Scene final_battle(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  // Kept outside GameState, so each entry into this scene meets Draconis at full strength.
  int draconis_hp = draconis.hit_points;
  console.set_color(Colour::magenta);
  console.print_line(draconis.opening);
  console.print_line("");

  for (;;) {
    // Wipes the previous turn's lines, which the pause at the end of a turn, or the one inside
    // hero_move after a refusal, has given time to read.
    console.clear_screen();
    console.set_color(Colour::blue);
    const std::string reply = ask_battle_question(game, draconis.question);
    const HeroMove move = hero_move(game, draconis, reply);
    if (move == HeroMove::quit) return title_menu;
    // Starting the loop again skips the strike below, so a refused move costs no hit points.
    if (move == HeroMove::refused) continue;
    if (move == HeroMove::bombed) draconis_hp -= draconis.bomb_damage;
    if (move == HeroMove::strike) {
      draconis_hp -= hero_blow(game, draconis, reply);
      // Tested before Draconis strikes, so a winning blow is not answered.
      if (draconis_hp < 1) return victory_ending;
      console.print_line("");
    }

    // Reached after a potion and a bomb as well as after a blow that did not win.
    const int draconis_blow = console.random_whole(draconis.strike_low, draconis.strike_high);
    opponent_strikes(game, draconis, draconis_blow);
    if (state.hp < 1) return defeat_ending;
    console.print_line("");
    console.pause(draconis.turn_end_pause);
  }
}

namespace {

constexpr std::array<ColouredLine, 11> victory_lines{{
    {Colour::grey, "Draconis falls to his knees before you."},
    {Colour::magenta, "Draconis: A warrior does not accept defeat at the hands of a mere noble!"},
    {Colour::magenta, "          I will not grant you that satisfaction, Snaggy!"},
    {Colour::grey, "Draconis lifts a vial to his lips, drinks a deadly poison and collapses."},
    {Colour::grey, "You drop your weapons and walk home, ready for a new day and whatever"},
    {Colour::grey, "challenges await you."},
    {Colour::grey, ""},
    {Colour::grey, ""},
    {Colour::grey, ""},
    {Colour::light_blue, "                   ----------THE END----------"},
    {Colour::light_blue, "                               (or is it?)"},
}};

constexpr std::array<std::string_view, 7> defeat_lines{
    "You let out a blood curdling scream as the sword of Draconis cuts through",
    "your chest. As your breath fades you look into the eyes of your killer and",
    "once best friend, and then you fade away.",
    "",
    "",
    "",
    "",
};

}  // namespace

// Takes no reply: the text is printed and the program ends.
Scene victory_ending(Game& game) {
  Console& console = game.console;
  end_saved_game(game);
  console.clear_screen();
  console.print_lines(victory_lines);
  return end_program();
}

Scene defeat_ending(Game& game) {
  Console& console = game.console;
  end_saved_game(game);
  console.clear_screen();
  console.set_color(Colour::grey);
  console.print_lines(defeat_lines);
  // Leads to the question alone, because death_scene would add its own death lines after this
  // text.
  return play_again_question;
}

}  // namespace mudfangs
