#pragma once

#include <optional>
#include <string_view>

#include "game/scene.hpp"

namespace mudfangs {

// The z and x of the eight rooms that may hold this game's secret passage; nullopt in any other
// room or for any other command, or when the passage does not take the command.
std::optional<Scene> secret_passage(Game& game, int room, std::string_view command);

// Room 7, behind the secret passage.
Scene hidden_room(Game& game);

}  // namespace mudfangs
