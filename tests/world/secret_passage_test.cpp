/*
 * Checks the search for the secret passage, the way through it and the hidden room behind it. A
 * table pairs each value of passage_location with its room, its flag and the lines of the find,
 * and the first test tries every value in its own room and in all the others. The remaining tests
 * start inside the hidden room, with the state as if the hero had come through the long hall.
 * There state().room still names the room he left, which is what brings him back.
 */
#include "world/secret_passage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/way_back.hpp"
#include "menus/title_menu.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::RoomStage;
using Lines = std::vector<std::string>;

// One place where the passage can be. number is the value of passage_location that selects it, and
// room is the index into room_scenes.
struct Candidate {
  int room;
  int number;
  std::size_t flag;  // its place in passage_found
  Lines found;
};

// Listed by number, while the flags follow the order of the rooms: rooms 2, 3, 6, 8, 10, 13, 15
// and 17 have flags 0 to 7. So number 1, in room 6, has flag 2.
const std::vector<Candidate> candidates{
    {6, 1, 2, {"You bump your head and a door swings open.", "Type z to climb up in it."}},
    {15, 2, 6, {"You find a secret passage in the north wall.", "Type z to travel through it."}},
    {17, 3, 7, {"You find a secret passage in the wall.", "Type z to travel through it."}},
    {3, 4, 1, {"You stumble across a trap door and it swings open.", "Type z to jump down in it."}},
    {10,
     5,
     4,
     {"You look up to see a dangling ladder with a trap door above it.",
      "Type z to grab the ladder and climb up."}},
    {2, 6, 0, {"You find a secret passage in the wall.", "Type z to travel through it."}},
    {8, 7, 3, {"You find a secret passage in the wall.", "Type z to travel through it."}},
    {13, 8, 5, {"You find a hidden doorway behind the ladder.", "Type z to walk through it."}},
};

const Lines hidden_room_lines{"You have found a hidden room.",
                              "You see a shining sword twinkling in the light sealed",
                              "inside a glass case."};

TEST(SecretPassage, EachLocationIsFoundOnlyInItsOwnRoomAndLeadsToTheHiddenRoom) {
  for (const Candidate& here : candidates) {
    const Scene room = room_scenes[here.room];
    const std::string label = "passage " + std::to_string(here.number);

    RoomStage early;  // z before the search: just a redraw, even in the right room
    early.state().passage_location = here.number;
    EXPECT_EQ(early.play(room, {"z"}), room) << label;

    RoomStage stage;
    stage.state().passage_location = here.number;
    stage.state().steps = 3;
    // The input ends at the pause, so the next play starts again from the room with the flag
    // already set.
    stage.play(room, {"x"});
    EXPECT_EQ(stage.answer(), RoomStage::paused(here.found)) << label;
    EXPECT_TRUE(stage.state().passage_found[here.flag]) << label;
    stage.play(room, {"x"});  // the find lines again; the flag stays
    EXPECT_EQ(stage.answer(), RoomStage::paused(here.found)) << label;

    EXPECT_EQ(stage.play(room, {"z"}), Scene(hidden_room)) << label;
    EXPECT_EQ(stage.description(), hidden_room_lines) << label;
    // The hidden room does not store itself as the current room; overwriting this value would lose
    // the way back. Neither the search nor the passage counts as a step, so steps stays at 3.
    EXPECT_EQ(stage.state().room, here.room) << label;
    EXPECT_EQ(stage.state().steps, 3) << label;

    for (const Candidate& other : candidates) {
      if (other.room == here.room) continue;
      // A stage of its own for each wrong room, so that no flag set by another search can hide a
      // mistake. Eight locations with seven wrong rooms each make 56 searches.
      RoomStage elsewhere;
      elsewhere.state().passage_location = here.number;
      elsewhere.play(room_scenes[other.room], {"x"});
      EXPECT_EQ(elsewhere.answer(), RoomStage::paused({"Nothing was found."}))
          << label << " searched in room " << other.room;
      EXPECT_EQ(elsewhere.state().passage_found, (std::array<bool, 8>{})) << label;
    }
  }
}

// Through the long hall's trap door into the hidden room.
void came_through_the_long_hall(GameState& state) {
  // Location 4 is the table's entry for room 3 with flag 1. The three values must agree, or the
  // state would be one that no search can produce.
  state.passage_location = 4;
  state.passage_found[1] = true;
  state.room = 3;
}

// Gives each test a stage prepared inside the passage. Loops that need a clean state for every
// command build their own RoomStage and call the same helper.
class HiddenRoom : public ::testing::Test {
 protected:
  HiddenRoom() { came_through_the_long_hall(stage.state()); }
  RoomStage stage;
};

TEST_F(HiddenRoom, EveryWayOutLeadsBackToTheRoomTheHeroCameFrom) {
  // The empty line answers the pause after the search; only then does the long hall follow.
  stage.play(hidden_room, {"x", ""});
  EXPECT_EQ(stage.trace().back(), Scene(long_hall));

  for (const char* direction : {"n", "e", "s", "w"}) {
    RoomStage refused;
    came_through_the_long_hall(refused.state());
    // A direction goes through cannot_move, and the Enter after it leads to the long hall instead
    // of drawing the hidden room again.
    refused.play(hidden_room, {direction, ""});
    EXPECT_TRUE(refused.visited(cannot_move)) << direction;
    EXPECT_EQ(refused.trace().back(), Scene(long_hall)) << direction;
  }

  RoomStage healed;
  came_through_the_long_hall(healed.state());
  healed.play(hidden_room, {"l", ""});
  EXPECT_EQ(healed.trace().back(), Scene(long_hall));

  RoomStage quit;
  came_through_the_long_hall(quit.state());
  // Quitting needs no Enter: the title menu is the very next scene.
  EXPECT_EQ(quit.play(hidden_room, {"q"}), Scene(title_menu));
}

TEST_F(HiddenRoom, TheSearchAnswersUnderTheRoomWithThePause) {
  stage.play(hidden_room, {"x"});
  EXPECT_EQ(stage.answer(), RoomStage::paused({"You see a great sword covered by a glass case."}));
  EXPECT_EQ(stage.state().room, 3);
}

TEST_F(HiddenRoom, ZAndUnknownCommandsRedrawTheHiddenRoom) {
  for (const char* command : {"z", "Z", "", "d"}) {
    RoomStage inside;
    came_through_the_long_hall(inside.state());
    EXPECT_EQ(inside.play(hidden_room, {command}), Scene(hidden_room)) << command;
    EXPECT_EQ(inside.description(), hidden_room_lines) << command;
    EXPECT_EQ(inside.state().room, 3) << command;
  }
}

TEST_F(HiddenRoom, TakingTheSaberCollapsesTheRoomForTheRestOfTheGame) {
  stage.play(hidden_room, {"t"});
  // This pause is written without a full stop and in plain white, unlike the common one, so
  // paused() cannot build the expected lines.
  EXPECT_EQ(stage.answer(),
            (Lines{"You take the sword.", "You hear a loud rumbling and escape the room",
                   "just as the walls cave in.", "Press Enter"}));
  EXPECT_EQ(stage.colour(stage.find_row("Press Enter"), 1), Colour::white);
  EXPECT_EQ(stage.state().saber, ItemState::owned);
  EXPECT_TRUE(stage.state().hidden_room_collapsed);

  stage.type({""});
  stage.run(hidden_room, long_hall);
  // The passage was found in this room, so z gets an answer of its own here instead of the redraw
  // that other rooms give.
  stage.play(long_hall, {"z"});
  EXPECT_EQ(stage.answer(), RoomStage::paused({"You cannot get back in there."}));
  // passage_location was 4 and this is its room, yet after the collapse the search comes up empty.
  stage.play(long_hall, {"x"});
  EXPECT_EQ(stage.answer(), RoomStage::paused({"Nothing was found."}));

  // Other candidate rooms are no different than before: z redraws, x finds nothing.
  EXPECT_EQ(stage.play(big_room, {"z"}), Scene(big_room));
  stage.play(big_room, {"x"});
  EXPECT_EQ(stage.answer(), RoomStage::paused({"Nothing was found."}));
}

TEST_F(HiddenRoom, WithTheSaberTakenOnlyTheFirstLineShows) {
  // Equipped counts as taken too; the test above leaves the saber merely owned.
  stage.state().saber = ItemState::equipped;
  stage.play(hidden_room, {});
  EXPECT_EQ(stage.description(), Lines{"You have found a hidden room."});
}

}  // namespace
}  // namespace mudfangs
