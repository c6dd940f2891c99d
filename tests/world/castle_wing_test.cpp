#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/death_scene.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"
#include "world/wall_puzzle.hpp"

namespace mudfangs {
namespace {

using test::any_state;
using test::expect_answers;
using test::fresh;
using test::RoomStage;
using Lines = std::vector<std::string>;

TEST(WeaponsRoom, TheChestIsOpenedBySearchingAndTheMalletTakenOnce) {
  const auto opened = [](GameState& s) { s.chest_opened = true; };
  const auto emptied = [](GameState& s) {
    s.chest_opened = true;
    s.has_mallet = true;
  };
  expect_answers({
      {"take first", weapons_room, fresh, "t", Lines{"Nothing to take."},
       [](const GameState& s) { return !s.has_mallet && !s.chest_opened; }},
      {"search", weapons_room, fresh, "x",
       Lines{"There is a closed chest in the corner of the room.",
             "You open it and find a well-made mallet inside.", "This could proove useful."},
       [](const GameState& s) { return s.chest_opened && !s.has_mallet; }},
      {"search again", weapons_room, opened, "x", Lines{"Nothing was found."}, any_state},
      {"take", weapons_room, opened, "t", Lines{"You take the mallet."},
       [](const GameState& s) { return s.has_mallet; }},
      {"take again", weapons_room, emptied, "t", Lines{"Nothing to take."}, any_state},
  });
}

TEST(CastleWing, SearchesWithAnswersOfTheirOwn) {
  expect_answers({
      {"dining hall", dining_hall, fresh, "x",
       Lines{"Just some suits of armor by the walls and tables."}, any_state},
      {"hall of pictures", hall_of_pictures, fresh, "x",
       Lines{"There is nothing suspicious about anything in here."}, any_state},
      {"big room", big_room, fresh, "t", Lines{"Nothing to take."}, any_state},
  });
}

TEST(CastleWing, Descriptions) {
  struct Case {
    Scene room;
    Lines text;
  };
  for (const Case& c : std::vector<Case>{
           {big_room, {"You enter a big room with exits to the east and west."}},
           {dining_hall,
            {"You come into a dining hall.  Statues and shields hang along the walls.",
             "This place must once have been some sort of castle, long ago buried",
             "underground and now slowly rotting away.",
             "Back to the east a room leads into the hall by your cell.",
             "To the west is a small room, and far off to the south another small room."}},
           {square_room, {"You're in a square room with exits to the east and north."}},
           {hall_of_pictures,
            {"You're in fairly narrow hall with pictures of men dressed up in their finest",
             "clothes, hanging on the walls all the way down the hall.",
             "Some of these men look strangely familiar to you."}},
           {weapons_room,
            {"You're in a large rectangular room filled with rusted weapons and armor,",
             "none of it of any use to you.  A chest sits in the corner."}},
           {decorative_room,
            {"A large, decorative room with broken windows that open onto nothing but dirt.",
             "The only exit is back to the west, the way you came in.",
             "A heal potion lies in the corner."}},
       }) {
    RoomStage stage;
    stage.play(c.room, {});
    EXPECT_EQ(stage.description(), c.text) << c.text[0];
  }
}

TEST(LockedDoorRoom, TheDoorStaysShutUntilThePuzzleIsSolved) {
  RoomStage locked;
  locked.play(locked_door_room, {});
  EXPECT_EQ(locked.description(),
            (Lines{"A normal square room", "There is a locked door to the east",
                   "Dining Hall is north."}));
  RoomStage puzzle;
  puzzle.type({"x"});
  EXPECT_FALSE(puzzle.run(locked_door_room, wall_puzzle).input_ended);  // at once, no pause
  EXPECT_EQ(puzzle.answer(), Lines{"Hmmm...a puzzle game is on the wall by the door."});

  const auto unlocked = [](GameState& s) { s.door_unlocked = true; };
  expect_answers({
      {"search when open", locked_door_room, unlocked, "x", Lines{"Nothing was found."}, any_state},
      {"take", locked_door_room, fresh, "t", Lines{"Nothing to take."}, any_state},
  });
  RoomStage open;
  open.state().door_unlocked = true;
  open.play(locked_door_room, {});
  EXPECT_EQ(open.description(),
            (Lines{"A normal square room",
                   "Dining Hall is to the north and room is through door in east."}));
}

TEST(DecorativeRoom, ThePotionUncoversTheVents) {
  const auto found = [](GameState& s) {
    s.vents_found = true;
    s.heal_potions = 1;
  };
  const auto five = [](GameState& s) { s.heal_potions = 5; };
  expect_answers({
      {"search", decorative_room, fresh, "x", Lines{"There is a potion in the corner of the room."},
       [](const GameState& s) { return s.heal_potions == 0 && !s.vents_found; }},
      {"take", decorative_room, five, "t",
       Lines{"You take the potion.",
             "Behind where the potion was you see a grating.  Upon removal you notice",
             "there are (v)ents leading into the darkness."},
       [](const GameState& s) { return s.heal_potions == 6 && s.vents_found; }},
      {"search after", decorative_room, found, "x",
       Lines{"There are (v)ents leading off into the darkness."}, any_state},
      {"take after", decorative_room, found, "t", Lines{"Nothing to take."},
       [](const GameState& s) { return s.heal_potions == 1; }},
  });

  RoomStage hidden;
  EXPECT_EQ(hidden.play(decorative_room, {"v"}), Scene(decorative_room));
  EXPECT_EQ(hidden.description().back(), "A heal potion lies in the corner.");
}

TEST(DecorativeRoom, TheVentsLeadStraightToDeathWithoutAPause) {
  RoomStage stage;
  stage.state().vents_found = true;
  stage.type({"v"});
  EXPECT_FALSE(stage.run(decorative_room, death_scene).input_ended);  // at once, no pause
  EXPECT_EQ(stage.description().size(), 2U);                          // the potion line is gone
  EXPECT_EQ(stage.answer(), (Lines{"You travel through the vents and end up back in your cell.",
                                   "A steel gate drops closing the vent.",
                                   "You're trapped, left to rot here as Draconis had planned."}));
}

}  // namespace
}  // namespace mudfangs
