#include "world/room_frame.hpp"

#include <array>
#include <string>

#include "character/inventory_screen.hpp"
#include "character/stats_screen.hpp"
#include "combat/random_battle.hpp"
#include "flow/way_back.hpp"
#include "game/save_hooks.hpp"
#include "state/levels.hpp"
#include "world/rooms.hpp"
#include "world/secret_passage.hpp"

namespace mudfangs {
namespace {

// n, e, s, w, in the order of a room's exits.
constexpr std::array<char, 4> directions{'n', 'e', 's', 'w'};

// Every command the frame answers by itself is one letter, told apart from the rest by one test.
char letter_of(std::string_view command) {
  return command.size() == 1 ? command.front() : '\0';
}

std::optional<Scene> move(GameState& state, const Room& room, char letter) {
  for (std::size_t d = 0; d < directions.size(); ++d) {
    if (letter != directions[d]) continue;
    const Exit exit = room.exits[d];
    if (exit.to == 0) return cannot_move;
    if (exit.counts_step) ++state.steps;
    return room_scenes[static_cast<std::size_t>(exit.to)];
  }
  return std::nullopt;
}

Scene use_heal_potion(Game& game) {
  if (game.state.heal_potions <= 0) return answer(game, {"You have no heal potions."});
  game.console.print_line("You use a heal potion.");
  drink_heal_potion(game.state);
  return pause_then_room;
}

std::optional<Scene> common_command(Game& game, const Room& room, char letter) {
  switch (letter) {
    case 'x':
      return room.search.empty() ? nothing_found : answer(game, {room.search});
    case 't':
      return nothing_to_take;
    case 'l':
      return use_heal_potion(game);
    case 'a':
      return stats_screen;
    case 'h':
      return help_screen;
    case 'i':
      return inventory_screen;
    case 'q':
      return title_menu;
    default:
      return std::nullopt;
  }
}

}  // namespace

Scene room_frame(Game& game, const Room& room) {
  GameState& state = game.state;
  Console& console = game.console;
  // The hidden room keeps the number of the room the hero came from, so every way out leads back.
  const bool hidden = room.number == hidden_room_number;
  if (!hidden) state.room = room.number;
  console.clear_screen();
  if (state.steps >= state.encounter_at) return random_battle;
  save_progress(game);
  console.set_color(Colour::bright_white);
  if (room.describe) {
    room.describe(game);
  } else {
    console.print_split_lines(room.text);
  }
  show_save_notice(game);
  const std::string command = console.read_text("", PromptEnd::question_mark);

  if (room.commands) {
    if (auto next = room.commands(game, command)) return *next;
  }
  const char letter = letter_of(command);
  // The passage answers only its search and its way in; every other command skips its rows.
  if (letter == 'x' || letter == 'z') {
    if (auto next = secret_passage(game, room.number, command)) return *next;
  }
  if (auto next = move(state, room, letter)) return *next;
  if (auto next = common_command(game, room, letter)) return *next;
  return hidden ? Scene{hidden_room} : room_scenes[static_cast<std::size_t>(room.number)];
}

std::optional<Scene> barrier_commands(Game& game, const Barrier& barrier,
                                      std::string_view command) {
  GameState& state = game.state;
  if (command == barrier.direction && !(state.*barrier.broken)) {
    return answer(game, {barrier.blocked});
  }
  if (command != barrier.letter) return std::nullopt;
  if (!(state.*barrier.tool)) return answer(game, {barrier.no_tool});
  if (state.*barrier.broken) return answer(game, {barrier.already});
  state.*barrier.broken = true;
  return answer(game, {barrier.breaks});
}

Scene answer(Game& game, std::initializer_list<std::string_view> lines) {
  game.console.print_lines(lines);
  return pause_then_room;
}

}  // namespace mudfangs
