#pragma once

#include "state/game_state.hpp"

namespace mudfangs::test {

// The start of a new game, without the reset's draws, so a test's scripted draws stay its own.
inline GameState& new_hero(GameState& state) {
  state.level = 1;
  state.hp = 30;
  return state;
}

}  // namespace mudfangs::test
