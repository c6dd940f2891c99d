#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/way_back.hpp"
#include "support/game_facts.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::RoomStage;

namespace facts = harness::facts;

struct Way {
  int from;
  std::string_view direction;
  int to;  // 0: refused
  int steps_added;
};

void expect_way(const Way& way) {
  const std::string label = std::to_string(way.from) + " " + std::string(way.direction);
  RoomStage stage;
  GameState& state = stage.state();
  state.cell_gate_open = true;
  state.key_found = KeyState::in_the_gate;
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

// The way on the tests' map (the autopilot's), every lock open.
Way expected_way(int from, std::string_view direction) {
  for (const facts::Way& way : facts::ways[static_cast<std::size_t>(from)]) {
    if (way.letter == direction[0]) return {from, direction, way.to, way.counts_step ? 1 : 0};
  }
  return {from, direction, 0, 0};
}

// Walks the rooms' own rows against the tests' map, so that neither changes without the other.
TEST(Map, EveryWayOutLeadsWhereTheTestsMapSaysAndOnlyMovesCountSteps) {
  std::size_t ways_found = 0;
  for (std::span<const Room> region : regions()) {
    for (const Room& room : region) {
      for (std::string_view direction : {"n", "e", "s", "w"}) {
        if (room.number == 2 && direction == "e") continue;  // only ever its message
        const Way way = expected_way(room.number, direction);
        expect_way(way);
        if (way.to != 0) ++ways_found;
      }
    }
  }
  std::size_t ways_on_the_map = 0;
  for (const facts::Ways& ways : facts::ways) {
    ways_on_the_map += static_cast<std::size_t>(
        std::count_if(ways.begin(), ways.end(), [](const facts::Way& way) { return way.to != 0; }));
  }
  EXPECT_EQ(ways_found, ways_on_the_map);  // and no way on the map without its room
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

constexpr std::array<Lock, 4> locks{{
    {1, "w", "Hmm..this gate is locked shut.  Wish I had a key!"},
    {4, "e", "The wall blocks your path."},
    {9, "n", "The Ice Wall still blocks your path."},
    {20, "e", "The door is locked."},
}};

TEST(Map, TheLocksAreThoseOnTheTestsMap) {
  std::vector<std::pair<int, char>> on_the_map;
  for (std::size_t room = 0; room < facts::ways.size(); ++room) {
    for (const facts::Way& way : facts::ways[room]) {
      if (way.lock != facts::Lock::none)
        on_the_map.emplace_back(static_cast<int>(room), way.letter);
    }
  }
  std::vector<std::pair<int, char>> tested;
  tested.reserve(locks.size());
  for (const Lock& lock : locks) tested.emplace_back(lock.room, lock.direction[0]);
  EXPECT_EQ(tested, on_the_map);
}

TEST(Map, LockedWaysGiveTheirMessageAndLeaveTheStepsAlone) {
  for (const Lock& lock : locks) {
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
