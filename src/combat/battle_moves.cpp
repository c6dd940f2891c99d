/*
 * Carries out the parts of a turn that random battles and the fight with Draconis have in common.
 * A battle asks for a reply, passes it to hero_move, and uses the result to decide whether
 * hero_blow and opponent_strikes follow. The hero's side lives in GameState; the opponent's hit
 * points stay with the battle, which subtracts the damage itself.
 */
#include "combat/battle_moves.hpp"

#include <algorithm>

#include "console/whole_text.hpp"
#include "state/levels.hpp"

namespace mudfangs {
namespace {

constexpr std::string_view heal_line = "+ 50 hp";
static_assert(states_number(heal_line, "+ ", heal_potion_hp, " hp"));

constexpr std::string_view battle_question =
    "Do you want to (a)ttack, use a (b)omb, use a (h)eal potion, or (q)uit the game";

}  // namespace

std::string ask_battle_question(Game& game, QuestionForm form) {
  Console& console = game.console;
  console.print_text(battle_question);
  if (form == QuestionForm::own_line) console.print_line(".");
  // A refused reply brings back only the "? ", not the question.
  return console.read_text("", PromptEnd::question_mark);
}

HeroMove hero_move(Game& game, const MonsterKind& opponent, std::string_view reply) {
  Console& console = game.console;
  GameState& state = game.state;
  if (reply == "q") return HeroMove::quit;
  if (reply == "h" && state.heal_potions > 0) {
    console.set_color(Colour::light_blue);
    console.print_lines({"You use a heal potion.", heal_line});
    drink_heal_potion(state);
    return HeroMove::healed;
  }
  if (reply == "b" && state.bombs > 0) {
    console.set_color(Colour::red);
    console.print_split_lines(opponent.bomb_text);
    --state.bombs;
    console.pause("Press Enter.");
    return HeroMove::bombed;
  }
  // Reached with "h" or "b" only when the count is 0, since the branches above return otherwise.
  // Moving this test up would refuse every potion and bomb.
  if (reply == "h" || reply == "b") {
    console.set_color(Colour::red);
    console.print_line(reply == "h" ? "You don't have any heal potions" : opponent.no_bomb);
    console.pause("Press Enter.");
    return HeroMove::refused;
  }
  return HeroMove::strike;
}

int hero_blow(Game& game, const MonsterKind& opponent, std::string_view reply) {
  Console& console = game.console;
  GameState& state = game.state;
  if (reply == "a") {
    state.attack_damage = console.random_whole(opponent.hero_blow_low, opponent.hero_blow_high);
  }
  // The sum is stored back, so the kept value already contains earlier bonuses. With a bonus of 5,
  // a drawn 10 becomes 15, and a next reply other than "a" makes it 20.
  state.attack_damage += weapon_bonus(state, opponent.bonuses);
  console.set_color(Colour::red);
  console.print_numbered_line(opponent.hit_line, state.attack_damage, "hit points!");
  console.set_color(Colour::blue);
  return state.attack_damage;
}

void opponent_strikes(Game& game, const MonsterKind& opponent, int blow) {
  Console& console = game.console;
  GameState& state = game.state;
  if (state.leather_armor == ItemState::equipped) {
    // Armour never brings a blow below 1: with a reduction of 5, a blow of 12 lands as 7 and a
    // blow of 3 as 1.
    blow = std::max(blow - opponent.armour_reduction, 1);
  }
  console.set_color(Colour::red);
  console.print_numbered_line(opponent.strike_start, blow, opponent.strike_end);
  console.set_color(Colour::blue);
  // This can go below 1; the battle tests for death after the call.
  state.hp -= blow;
  console.print_numbered_line(opponent.hp_left_start, state.hp, opponent.hp_left_end);
}

}  // namespace mudfangs
