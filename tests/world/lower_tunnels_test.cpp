#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/way_back.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::any_state;
using test::expect_answers;
using test::fresh;
using test::RoomStage;
using Lines = std::vector<std::string>;

TEST(Cell, FirstDrawingShowsTheLetterOnceAndPocketsIt) {
  RoomStage stage;
  stage.play(cell, {});
  const Lines first = stage.description();
  ASSERT_EQ(first.size(), 11U) << stage.dump();
  EXPECT_EQ(
      first[0].rfind("You awake, finding yourself still in that room.  You pull yourself up", 0),
      0U);
  for (int line = 1; line < 7; ++line) EXPECT_FALSE(first[line].empty()) << line;
  EXPECT_EQ(first[7], "Sincerely, Draconis");
  EXPECT_EQ(first[8], "You tear the note off the wall and pocket it.");
  EXPECT_EQ(first[9], "The cell is cramp and dark...the exit is to the west");
  EXPECT_EQ(first[10], "but the gate is shut and locked");
  EXPECT_TRUE(stage.state().note_taken);

  stage.play(cell, {});
  EXPECT_EQ(stage.description(), (Lines{"The cell is cramp and dark...the exit is to the west",
                                        "but the gate is shut and locked"}));
  stage.state().cell_gate_open = true;
  stage.play(cell, {});
  EXPECT_EQ(stage.description(), Lines{"The cell is cramp and dark...the exit is to the west"});
}

const auto key_found = [](GameState& s) { s.key_found = KeyState::lying_there; };
const auto gate_open = [](GameState& s) {
  s.key_found = KeyState::in_the_gate;
  s.cell_gate_open = true;
};

TEST(Cell, TheKeyIsFoundThenTakenAndTheGateOpens) {
  expect_answers({
      {"search", cell, fresh, "x",
       Lines{"While running your hands across the wall a brick pops loose",
             "Behind it you discover a key"},
       [](const GameState& s) {
         return s.key_found == KeyState::lying_there && !s.cell_gate_open;
       }},
      {"take before finding", cell, fresh, "t", Lines{"Nothing to take."},
       [](const GameState& s) { return s.key_found == KeyState::not_found; }},
      {"search again", cell, key_found, "x", Lines{"Nothing was found."},
       [](const GameState& s) { return s.key_found == KeyState::lying_there; }},
      {"take", cell, key_found, "t",
       Lines{"You take the key and quickly turn to fit it in the gate.", "The gate lifts open"},
       [](const GameState& s) { return s.key_found == KeyState::in_the_gate && s.cell_gate_open; }},
      {"take again", cell, gate_open, "t", Lines{"Nothing to take."},
       [](const GameState& s) { return s.key_found == KeyState::in_the_gate; }},
      {"search after", cell, gate_open, "x", Lines{"Nothing was found."},
       [](const GameState& s) { return s.key_found == KeyState::in_the_gate; }},
      {"west with the key found", cell, key_found, "w",
       Lines{"Hmm..this gate is locked shut.  Wish I had a key!"},
       [](const GameState& s) { return s.room == 1; }},
  });
}

TEST(OutsideTheCell, TheGateDropsOnceAndStaysShut) {
  const auto dropped = [](GameState& s) { s.cell_gate_dropped = true; };
  expect_answers({
      {"first east", outside_the_cell, fresh, "e",
       Lines{"As you head towards your cell the gate drops and",
             "you jump back just in time to see it crash down inches",
             "from your face.  You try the key but cannot lift", "the gate back open."},
       [](const GameState& s) { return s.cell_gate_dropped && s.room == 2; }},
      {"later east", outside_the_cell, dropped, "e",
       Lines{"The gate is closed and you can't lift it back up."},
       [](const GameState& s) { return s.cell_gate_dropped; }},
      {"take", outside_the_cell, fresh, "t", Lines{"Nothing to take."}, any_state},
  });
}

TEST(Fork, TheStoneWallWaitsForTheMallet) {
  RoomStage stage;
  const Lines opening{"The tunnel breaks off into the east and west.",
                      "Back to the south the tunnel leads towards your cell."};
  stage.play(fork, {});
  Lines blocked = opening;
  blocked.insert(blocked.end(), {"But a solid, stone wall blocks the eastern path.",
                                 "Maybe you could find something to break this wall down with."});
  EXPECT_EQ(stage.description(), blocked);

  stage.state().has_mallet = true;
  stage.play(fork, {});
  Lines hint = opening;
  hint.push_back("Hmmm..a stone wall.  A (m)allet would make short work of this wall.");
  EXPECT_EQ(stage.description(), hint);

  stage.state().stone_wall_destroyed = true;
  stage.play(fork, {});
  EXPECT_EQ(stage.description(), opening);

  const auto mallet = [](GameState& s) { s.has_mallet = true; };
  const auto broken = [](GameState& s) {
    s.has_mallet = true;
    s.stone_wall_destroyed = true;
  };
  expect_answers({
      {"no mallet", fork, fresh, "m", Lines{"You don't have the mallet yet."},
       [](const GameState& s) { return !s.stone_wall_destroyed; }},
      {"swing", fork, mallet, "m", Lines{"You swing your mallet and destroy the wall."},
       [](const GameState& s) { return s.stone_wall_destroyed; }},
      {"swing again", fork, broken, "m", Lines{"You already destroyed the wall."},
       [](const GameState& s) { return s.stone_wall_destroyed; }},
      {"search", fork, fresh, "x", Lines{"Nothing was found."}, any_state},
      {"take", fork, fresh, "t", Lines{"Nothing to take."}, any_state},
  });
}

TEST(DeadEnd, SearchingShowsTheScrollAndOnlyTakingPicksItUp) {
  const auto taken = [](GameState& s) { s.has_fire_scroll = true; };
  expect_answers({
      {"search", dead_end, fresh, "x", Lines{"You see a fire scroll lying on the floor."},
       [](const GameState& s) { return !s.has_fire_scroll; }},
      {"take", dead_end, fresh, "t", Lines{"Picks up the fire scroll."},
       [](const GameState& s) { return s.has_fire_scroll; }},
      {"search after", dead_end, taken, "x", Lines{"Nothing was found."},
       [](const GameState& s) { return s.has_fire_scroll; }},
      {"take after", dead_end, taken, "t", Lines{"Nothing to take."},
       [](const GameState& s) { return s.has_fire_scroll; }},
  });
  RoomStage stage;
  stage.play(dead_end, {});
  EXPECT_EQ(stage.description(), (Lines{"You hit a dead-end.", "There is a scroll on the floor"}));
  stage.state().has_fire_scroll = true;
  stage.play(dead_end, {});
  EXPECT_EQ(stage.description(), Lines{"You hit a dead-end."});
}

TEST(LowerTunnels, ConstantDescriptions) {
  struct Case {
    Scene room;
    Lines text;
  };
  for (const Case& c : std::vector<Case>{
           {outside_the_cell,
            {"You come faced to a wall, but to the north is a long, dark passageway.",
             "Your cell lies back to the east, and walls stand to the south and the west.",
             "The ground is rocky underfoot, and a faint glimmer shows up ahead."}},
           {long_hall,
            {"You start your way down the long, dark hall.",
             "Far ahead a light flickers against the stones.",
             "To the west the hall opens into a big room."}},
           {crawl_tunnel,
            {"You're crawling east through a long tunnel.",
             "Behind you, back to the west, lies another room."}},
       }) {
    RoomStage stage;
    stage.play(c.room, {});
    EXPECT_EQ(stage.description(), c.text) << c.text[0];
  }
}

}  // namespace
}  // namespace mudfangs
