#pragma once

#include <array>

#include "state/game_state.hpp"

namespace mudfangs {

// The four weapons, in the order their battle bonuses are added; at most one is equipped.
inline constexpr std::array<ItemState GameState::*, 4> weapons{
    &GameState::dagger, &GameState::sword, &GameState::lance, &GameState::saber};

// The bonuses of one opponent, in the order of `weapons`.
using WeaponBonuses = std::array<int, weapons.size()>;

// What equipped weapons add to a blow against an opponent with these bonuses.
constexpr int weapon_bonus(const GameState& state, const WeaponBonuses& bonuses) {
  int bonus = 0;
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    if (state.*weapons[i] == ItemState::equipped) bonus += bonuses[i];
  }
  return bonus;
}

}  // namespace mudfangs
