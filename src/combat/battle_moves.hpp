#pragma once

#include <string>
#include <string_view>

#include "game/scene.hpp"
#include "state/monsters.hpp"

namespace mudfangs {

// The steps both kinds of battle share.

// Asks the battle question in the opponent's form and returns the reply.
std::string ask_battle_question(Game& game, QuestionForm form);

// What the hero's reply led to.
enum class HeroMove {
  quit,     // "q": the game is given up
  refused,  // a heal or a bomb without one: the hero's turn comes again
  healed,   // a potion drunk: that was the turn
  bombed,   // the bomb text shown and the bomb used up; its damage is the battle's own
  strike,   // any other reply, "a" included
};

// Acts on the reply as far as both battles agree.
HeroMove hero_move(Game& game, const MonsterKind& opponent, std::string_view reply);

// The hero's blow: drawn afresh only on "a", otherwise the kept value, plus the bonuses of the
// equipped weapon. Prints the hit line and returns the damage.
int hero_blow(Game& game, const MonsterKind& opponent, std::string_view reply);

// The opponent's blow lands: the armour's reduction, the hit line and the hit points left.
void opponent_strikes(Game& game, const MonsterKind& opponent, int blow);

}  // namespace mudfangs
