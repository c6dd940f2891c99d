#pragma once

#include <optional>
#include <string_view>

#include "state/game_state.hpp"

namespace mudfangs {

// Why no game can be in this state as it enters a room (the only time it is saved), by the notes
// beside GameState's fields; nothing when one can. The range of each field alone is the save
// format's to check.
std::optional<std::string_view> unreachable(const GameState& state);

}  // namespace mudfangs
