#pragma once

#include <string>

#include "e2e/model.hpp"
#include "support/game_facts.hpp"

namespace mudfangs::e2e {

using harness::facts::battle_question;
using harness::facts::into_the_cell;
using harness::facts::into_the_open_cell;

// These walk the real game, whose draws no test can choose, by reading its screen as a player
// would. Each is false if the game did not get there by the deadline.

// Leaves the open cell and walks between the long hall and the passage outside the cell until a
// monster attacks (at the fifth to ninth step), then answers the opening pause: the battle
// question of a pudgie or goblin stands on row 1.
bool walk_into_a_battle(PtySession& game);

// Answers every battle question with a blow that does no harm, and every pause, until the hero
// has died and the play-again question waits.
bool lose_the_battle(PtySession& game);

// From the title by the shortest way to the locked door (five steps), giving up and starting a
// new game whenever a battle comes first, then x: the wall puzzle waits for its word. The word
// that opens the door is put in answer.
bool walk_to_the_puzzle(PtySession& game, std::string& answer);

}  // namespace mudfangs::e2e
