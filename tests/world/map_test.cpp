#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "flow/way_back.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::RoomStage;

struct Way {
  int from;
  std::string_view direction;
  int to;  // 0: refused
  int steps_added;
};

// Every room and direction, with the gate, the stone wall, the ice wall and the door all open.
constexpr Way map[] = {
    {1, "n", 0, 0},   {1, "e", 0, 0},   {1, "s", 0, 0},   {1, "w", 2, 1},   {2, "n", 3, 1},
    {2, "s", 0, 0},   {2, "w", 0, 0},   {3, "n", 4, 1},   {3, "e", 0, 0},   {3, "s", 2, 1},
    {3, "w", 15, 1},  {4, "n", 0, 0},   {4, "e", 6, 1},   {4, "s", 3, 1},   {4, "w", 5, 1},
    {5, "n", 0, 0},   {5, "e", 4, 1},   {5, "s", 0, 0},   {5, "w", 0, 0},   {6, "n", 0, 0},
    {6, "e", 8, 1},   {6, "s", 0, 0},   {6, "w", 4, 1},   {8, "n", 9, 1},   {8, "e", 0, 0},
    {8, "s", 0, 0},   {8, "w", 6, 1},   {9, "n", 10, 1},  {9, "e", 0, 0},   {9, "s", 8, 1},
    {9, "w", 0, 0},   {10, "n", 12, 1}, {10, "e", 13, 1}, {10, "s", 9, 1},  {10, "w", 11, 1},
    {11, "n", 0, 0},  {11, "e", 10, 1}, {11, "s", 0, 0},  {11, "w", 0, 0},  {12, "n", 0, 0},
    {12, "e", 0, 0},  {12, "s", 10, 1}, {12, "w", 0, 0},  {13, "n", 0, 0},  {13, "e", 0, 0},
    {13, "s", 0, 0},  {13, "w", 10, 1}, {15, "n", 0, 0},  {15, "e", 3, 1},  {15, "s", 0, 0},
    {15, "w", 16, 1}, {16, "n", 0, 0},  {16, "e", 15, 1}, {16, "s", 20, 0}, {16, "w", 17, 1},
    {17, "n", 18, 1}, {17, "e", 16, 1}, {17, "s", 0, 0},  {17, "w", 0, 0},  {18, "n", 19, 1},
    {18, "e", 0, 0},  {18, "s", 17, 1}, {18, "w", 0, 0},  {19, "n", 0, 0},  {19, "e", 0, 0},
    {19, "s", 18, 1}, {19, "w", 0, 0},  {20, "n", 16, 1}, {20, "e", 21, 1}, {20, "s", 0, 0},
    {20, "w", 0, 0},  {21, "n", 0, 0},  {21, "e", 0, 0},  {21, "s", 0, 0},  {21, "w", 20, 1},
};

void expect_way(const Way& way) {
  const std::string label = std::to_string(way.from) + " " + std::string(way.direction);
  RoomStage stage;
  GameState& state = stage.state();
  state.cell_gate_open = true;
  state.key_found = 2;
  state.has_mallet = true;
  state.stone_wall_destroyed = true;
  state.has_fire_scroll = true;
  state.ice_wall_melted = true;
  state.door_unlocked = true;
  state.steps = 2;

  const Scene next =
      stage.play(room_scenes[static_cast<std::size_t>(way.from)], {std::string(way.direction)});
  EXPECT_EQ(state.steps, 2 + way.steps_added) << label;
  if (way.to == 0) {
    EXPECT_EQ(next, Scene(cannot_move)) << label;
    EXPECT_EQ(stage.answer(), (std::vector<std::string>{"", "You cannot move in that direction", "",
                                                        "Press Enter"}))
        << label;
    EXPECT_EQ(state.room, way.from) << label;
  } else {
    EXPECT_EQ(next, room_scenes[static_cast<std::size_t>(way.to)]) << label;
    EXPECT_EQ(state.room, way.to) << label;
  }
}

const Way* expected_way(int from, std::string_view direction) {
  for (const Way& way : map) {
    if (way.from == from && way.direction == direction) return &way;
  }
  return nullptr;
}

// Walks the rooms' own rows, so a room added without its place on the map above fails here.
TEST(Map, EveryWayOutLeadsWhereItShouldAndOnlyMovesCountSteps) {
  std::size_t ways_tried = 0;
  for (std::span<const Room> region : regions()) {
    for (const Room& room : region) {
      for (std::string_view direction : {"n", "e", "s", "w"}) {
        if (room.number == 2 && direction == "e") continue;  // only ever its message
        const Way* way = expected_way(room.number, direction);
        ASSERT_NE(way, nullptr) << "room " << room.number << " " << direction;
        expect_way(*way);
        ++ways_tried;
      }
    }
  }
  EXPECT_EQ(ways_tried, std::size(map));  // and no way on the map without its room
}

// Each row names its room for the question of a saved game, and every number a saved game can
// hold has a row: 1 to room_count - 1 but the hidden room and the surface.
TEST(Map, EveryRoomASaveCanHoldHasItsOwnName) {
  std::set<std::string_view> names;
  for (int number = 1; number < room_count; ++number) {
    if (number == hidden_room_number || number == surface_number) continue;
    const std::string_view name = room_name(number);
    EXPECT_TRUE(name.starts_with("the ")) << number << ": " << name;
    EXPECT_TRUE(names.insert(name).second) << number << ": " << name;
  }
  EXPECT_EQ(room_name(room_count), "");
}
struct Lock {
  int room;
  const char* direction;
  const char* message;
};

TEST(Map, LockedWaysGiveTheirMessageAndLeaveTheStepsAlone) {
  for (const Lock& lock : {
           Lock{1, "w", "Hmm..this gate is locked shut.  Wish I had a key!"},
           Lock{4, "e", "The wall blocks your path."},
           Lock{9, "n", "The Ice Wall still blocks your path."},
           Lock{20, "e", "The door is locked."},
       }) {
    RoomStage stage;
    stage.state().steps = 3;
    const Scene next = stage.play(room_scenes[lock.room], {lock.direction});
    EXPECT_EQ(next, Scene(pause_then_room)) << lock.room;
    EXPECT_EQ(stage.answer(), RoomStage::paused({lock.message})) << lock.room;
    EXPECT_EQ(stage.state().steps, 3) << lock.room;

    stage.play(pause_then_room, {""});  // after the pause the same room again
    EXPECT_EQ(stage.state().room, lock.room);
    EXPECT_EQ(stage.trace().back(), room_scenes[lock.room]);
  }
}

TEST(Map, TheMalletDoesNotOpenTheWallUntilItIsSwung) {
  // Carrying the mallet is not enough: the wall must be broken with m first.
  RoomStage stage;
  stage.state().has_mallet = true;
  EXPECT_EQ(stage.play(fork, {"e"}), Scene(pause_then_room));
  EXPECT_EQ(stage.answer(), RoomStage::paused({"The wall blocks your path."}));
  EXPECT_EQ(stage.state().steps, 0);
}

}  // namespace
}  // namespace mudfangs
