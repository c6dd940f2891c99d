/*
 * Handles the search for the secret passage, the way through it and the hidden room behind. The
 * room frame passes x and z here with the room's number; a find is remembered per passage, and a
 * later z leads to hidden_room, which runs the same frame over its own row. Taking the sword there
 * sets the flag that closes the passage.
 */
#include "world/secret_passage.hpp"

#include <array>
#include <string_view>

#include "flow/way_back.hpp"
#include "world/room_frame.hpp"

namespace mudfangs {
namespace {

void describe_hidden_room(Game& game) {
  Console& console = game.console;
  console.print_line("You have found a hidden room.");
  if (game.state.saber == ItemState::not_owned) {
    console.print_lines(
        {"You see a shining sword twinkling in the light sealed", "inside a glass case."});
  }
}

std::optional<Scene> hidden_room_commands(Game& game, std::string_view command) {
  GameState& state = game.state;
  if (command == "t") {
    state.saber = ItemState::owned;
    state.hidden_room_collapsed = true;
    game.console.print_lines({"You take the sword.", "You hear a loud rumbling and escape the room",
                              "just as the walls cave in."});
    game.console.pause("Press Enter");
    // The frame left state.room at the room he came from, so enter_room leads back there.
    return enter_room;
  }
  return std::nullopt;
}

// No ways out of its own: every direction is refused, and the room after the pause is the one the
// hero came from.
constexpr Room room_7{.number = hidden_room_number,
                      .describe = describe_hidden_room,
                      .commands = hidden_room_commands,
                      .search = "You see a great sword covered by a glass case."};

}  // namespace

std::optional<Scene> secret_passage(Game& game, int room, std::string_view command) {
  GameState& state = game.state;
  for (std::size_t i = 0; i < passages.size(); ++i) {
    const Passage& passage = passages[i];
    if (passage.room != room) continue;
    const bool here = state.passage_location == passage.location;
    bool& found = state.passage_found[i];
    if (command == "z") {
      // Tested before found, which stays true after the collapse and would otherwise let him in
      // again.
      if (here && state.hidden_room_collapsed)
        return answer(game, {"You cannot get back in there."});
      if (found) return hidden_room;
    }
    if (command == "x") {
      // Returns a scene rather than nullopt, so in these rooms the frame never gets to the row's
      // own search text.
      if (!here || state.hidden_room_collapsed) return nothing_found;
      found = true;
      return answer(game, {passage.find_line, passage.how_line});
    }
    return std::nullopt;
  }
  return std::nullopt;
}

Scene hidden_room(Game& game) {
  return room_frame(game, room_7);
}

}  // namespace mudfangs
