#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/game_state.hpp"

namespace mudfangs {

// The first line of every saved game; the number after "version" is the format's.
inline constexpr std::string_view save_header = "mudfangs saved game, version ";
inline constexpr int save_version = 1;

// What the reader makes of a text: a state that passes check_state, or the reason it refused.
struct ReadSave {
  std::optional<GameState> state;
  std::string refusal;  // empty exactly when state holds
};

// The saved text of a state into text: the header, one "name value" line per field, then a
// checksum line over everything before it. The buffer is reused: no allocation once it has grown
// to a save's size.
void write_save(const GameState& state, std::string& text);

// Reads what write_save wrote. Anything else (cut short, damaged, from another version, with a
// field missing, repeated or unknown, or holding values no game can reach) is refused.
ReadSave read_save(std::string_view text);

// Why no game could ever be in this state, or nothing when it can be.
std::optional<std::string> check_state(const GameState& state);

// FNV-1a, 64 bits: it finds damage, not forgery.
std::uint64_t fnv1a_64(std::string_view bytes);

}  // namespace mudfangs
