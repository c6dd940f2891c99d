#include "world/room_frame.hpp"

#include <array>

#include "character/inventory_screen.hpp"
#include "character/stats_screen.hpp"
#include "combat/random_battle.hpp"
#include "menus/title_menu.hpp"
#include "save/saved_game.hpp"
#include "world/common_scenes.hpp"
#include "world/rooms.hpp"
#include "world/secret_passage.hpp"

namespace mudfangs {
namespace {

struct Exit {
  int to = 0;  // 0: no way out
  bool counts_step = true;
};

// n, e, s, w
using Exits = std::array<Exit, 4>;

constexpr Exit way(int to) {
  return {to, true};
}
constexpr Exit none{};

// Where each way out leads. The gate, the stone wall, the ice wall and the door are locks tried by
// their rooms first; the east way of room 2 only ever gives its message.
constexpr std::array<Exits, 22> exits{{
    {},                                         // 0
    {none, none, none, way(2)},                 // 1 the cell, behind its gate
    {way(3), none, none, none},                 // 2 outside the cell
    {way(4), none, way(2), way(15)},            // 3 the long hall
    {none, way(6), way(3), way(5)},             // 4 the fork, behind the stone wall
    {none, way(4), none, none},                 // 5 the dead end
    {none, way(8), none, way(4)},               // 6 the crawl tunnel
    {},                                         // 7 the hidden room
    {way(9), none, none, way(6)},               // 8 the bend
    {way(10), none, way(8), none},              // 9 the ice hall, behind the ice wall
    {way(12), way(13), way(9), way(11)},        // 10 the crossroads
    {none, way(10), none, none},                // 11 the lance room
    {none, none, way(10), none},                // 12 the well
    {none, none, none, way(10)},                // 13 the ladder room
    {},                                         // 14 the surface
    {none, way(3), none, way(16)},              // 15 the big room
    {none, way(15), Exit{20, false}, way(17)},  // 16 the dining hall; south is no step
    {way(18), way(16), none, none},             // 17 the square room
    {way(19), none, way(17), none},             // 18 the hall of pictures
    {none, none, way(18), none},                // 19 the weapons room
    {way(16), way(21), none, none},             // 20 behind the locked door
    {none, none, none, way(20)},                // 21 the decorative room
}};

constexpr std::array<std::string_view, 4> directions{"n", "e", "s", "w"};

std::optional<Scene> move(GameState& state, int room) {
  const std::string& command = state.command;
  for (std::size_t d = 0; d < directions.size(); ++d) {
    if (command != directions[d]) continue;
    const Exit exit = exits[room][d];
    if (exit.to == 0) return cannot_move;
    if (exit.counts_step) ++state.steps;
    return room_scenes[exit.to];
  }
  return std::nullopt;
}

Scene use_heal_potion(Game& game) {
  GameState& state = game.state;
  if (state.heal_potions <= 0) return answer(game, {"You have no heal potions."});
  game.console.print_line("You use a heal potion.");
  state.hp += 50;
  --state.heal_potions;
  cap_hit_points(state);
  return pause_then_room;
}

std::optional<Scene> common_command(Game& game, const Room& room) {
  const std::string& command = game.state.command;
  if (command == "x") return room.search.empty() ? nothing_found : answer(game, {room.search});
  if (command == "t") return nothing_to_take;
  if (command == "l") return use_heal_potion(game);
  if (command == "a") return stats_screen;
  if (command == "h") return help_screen;
  if (command == "i") return inventory_screen;
  if (command == "q") return title_menu;
  return std::nullopt;
}

}  // namespace

Scene room_frame(Game& game, const Room& room) {
  GameState& state = game.state;
  Console& console = game.console;
  // The hidden room keeps the number of the room the hero came from, so every way out leads back.
  if (room.number != hidden_room_number) state.room = room.number;
  console.clear_screen();
  if (state.steps >= state.encounter_at) return random_battle;
  keep_progress(game);
  console.set_color(15);
  room.describe(game);
  show_save_notice(game);
  state.command = console.read_text("", true);

  if (room.commands) {
    if (auto next = room.commands(game)) return *next;
  }
  if (auto next = secret_passage(game, room.number)) return *next;
  if (auto next = move(state, room.number)) return *next;
  if (auto next = common_command(game, room)) return *next;
  return room.scene;
}

std::optional<Scene> barrier_commands(Game& game, const Barrier& barrier) {
  GameState& state = game.state;
  if (state.command == barrier.direction && !(state.*barrier.broken)) {
    return answer(game, {barrier.blocked});
  }
  if (state.command != barrier.letter) return std::nullopt;
  if (!(state.*barrier.tool)) return answer(game, {barrier.no_tool});
  if (state.*barrier.broken) return answer(game, {barrier.already});
  state.*barrier.broken = true;
  return answer(game, {barrier.breaks});
}

Scene answer(Game& game, std::initializer_list<std::string_view> lines) {
  print_lines(game, lines);
  return pause_then_room;
}

void print_lines(Game& game, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) game.console.print_line(line);
}

}  // namespace mudfangs
