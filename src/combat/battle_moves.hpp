#pragma once

#include <string>
#include <string_view>

#include "combat/monsters.hpp"
#include "world/scene.hpp"

namespace mudfangs {

// The steps both kinds of battle share.

// Asks the battle question in the opponent's form and keeps the reply in state.reply.
void ask_battle_question(Game& game, QuestionForm form);

// A refused heal or bomb: the message in red and a pause; the hero's turn comes again.
void refuse(Console& console, std::string_view message);

// Drinks a heal potion; the caller has checked there is one.
void drink_heal_potion(Game& game);

// The hero's blow: drawn afresh only on "a", otherwise the kept value, plus the bonuses of the
// equipped weapon. Prints the hit line and returns the damage.
int hero_blow(Game& game, const MonsterKind& opponent);

// The opponent's blow lands: the armour's reduction, the hit line and the hit points left.
void opponent_strikes(Game& game, const MonsterKind& opponent, int blow);

}  // namespace mudfangs
