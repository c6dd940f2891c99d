#include "world/rooms.hpp"

#include <cstdlib>
#include <utility>

#include "world/confrontation.hpp"

namespace mudfangs {
namespace {

template <std::size_t... Number>
constexpr std::array<Scene, sizeof...(Number)> scenes_by_number(std::index_sequence<Number...>) {
  return {room_scene<static_cast<int>(Number)>...};
}

std::array<Scene, 22> build_room_scenes() {
  constexpr std::array<Scene, 22> every_number = scenes_by_number(std::make_index_sequence<22>());
  std::array<Scene, 22> scenes{};
  for (std::span<const Room> region : regions()) {
    for (const Room& room : region) {
      scenes[static_cast<std::size_t>(room.number)] =
          every_number[static_cast<std::size_t>(room.number)];
    }
  }
  scenes[14] = confrontation;
  return scenes;
}

}  // namespace

const Room& room_row(int number) {
  for (std::span<const Room> region : regions()) {
    for (const Room& room : region) {
      if (room.number == number) return room;
    }
  }
  std::abort();  // only the numbers of rows have scenes
}

const std::array<Scene, 22> room_scenes = build_room_scenes();

}  // namespace mudfangs
