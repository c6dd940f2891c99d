/*
 * Builds the table of scenes by room number from the regions' rows, and looks rows up by the same
 * number. The table is filled at start-up; a room's scene finds its row when it first runs.
 * enter_room turns the number in the state back into a scene.
 */
#include "world/rooms.hpp"

#include <cstdlib>
#include <utility>

#include "flow/way_back.hpp"
#include "world/confrontation.hpp"

namespace mudfangs {
namespace {

template <std::size_t... Number>
constexpr std::array<Scene, sizeof...(Number)> scenes_by_number(std::index_sequence<Number...>) {
  return {room_scene<static_cast<int>(Number)>...};
}

std::array<Scene, room_count> build_room_scenes() {
  // Every number gets a scene here, but only those with rows are copied below: room_scene for 7
  // would abort in room_row.
  constexpr std::array<Scene, room_count> every_number =
      scenes_by_number(std::make_index_sequence<room_count>());
  std::array<Scene, room_count> scenes{};
  for (std::span<const Room> region : regions()) {
    for (const Room& room : region) {
      scenes[static_cast<std::size_t>(room.number)] =
          every_number[static_cast<std::size_t>(room.number)];
    }
  }
  scenes[surface_number] = confrontation;
  return scenes;
}

const Room* find_row(int number) {
  for (std::span<const Room> region : regions()) {
    for (const Room& room : region) {
      if (room.number == number) return &room;
    }
  }
  return nullptr;
}

}  // namespace

const Room& room_row(int number) {
  const Room* row = find_row(number);
  if (row == nullptr) std::abort();  // only the numbers of rows have scenes
  return *row;
}

std::string_view room_name(int number) {
  const Room* row = find_row(number);
  return row == nullptr ? std::string_view{} : row->name;
}

const std::array<Scene, room_count> room_scenes = build_room_scenes();

Scene enter_room(Game& game) {
  const int room = game.state.room;
  // Room 0, a number out of range and one with an empty scene, such as 7, all end at the title
  // menu.
  if (room > 0 && room < static_cast<int>(room_scenes.size()) && room_scenes[room]) {
    return room_scenes[room];
  }
  return title_menu;
}

}  // namespace mudfangs
