/*
 * Plays scripted commands through real room scenes to check what rooms have in common: the
 * drawing, the prompt, commands no room takes, battles that fall due, the heal potion and the
 * commands that leave for another screen. A test sets up the state on a RoomStage, then either
 * plays lines until the input ends or runs up to a named scene. The trace tells which scenes ran;
 * the screen and the state show what they left behind. State must be set before the run, since a
 * due battle is noticed as soon as a room is entered.
 */
#include "world/room_frame.hpp"

#include <gtest/gtest.h>

#include "character/inventory_screen.hpp"
#include "character/stats_screen.hpp"
#include "combat/random_battle.hpp"
#include "flow/way_back.hpp"
#include "menus/title_menu.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::RoomStage;

TEST(RoomFrame, DescribesInWhiteThenPromptsWithAQuestionMark) {
  RoomStage stage;
  stage.console.set_color(Colour::white);
  // With no lines to type, the input ends at the first prompt, leaving the cursor in row 2, column
  // 3, just after the question mark and its blank.
  stage.play(square_room, {});
  EXPECT_TRUE(stage.shows(1, {"You're in a square room with exits to the east and north.", "?"}));
  EXPECT_EQ(stage.cursor(), std::make_pair(2, 3));
  EXPECT_EQ(stage.colour(1, 1), Colour::bright_white);
  EXPECT_EQ(stage.state().room, 17);
}

TEST(RoomFrame, AnythingNoTestTakesRedrawsTheRoomOnAClearedScreen) {
  // Letters of other rooms, capitals, words, an empty line; z where no passage can be.
  for (const char* command : {"", "N", "X", "north", "nn", "m", "c", "d", "v", "z", "b", "y"}) {
    RoomStage stage;
    stage.state().steps = 4;
    // play returns the scene after the first one, so getting dining_hall back means that it was
    // drawn a second time.
    EXPECT_EQ(stage.play(dining_hall, {command}), Scene(dining_hall)) << command;
    EXPECT_EQ(stage.row(1),
              "You come into a dining hall.  Statues and shields hang along the walls.")
        << command;
    EXPECT_EQ(stage.find_row(std::string("? ") + command), 0) << command;
    EXPECT_EQ(stage.state().steps, 4) << command;
  }
}

TEST(RoomFrame, BlanksAroundACommandAreDroppedAndACommaIsRefusedByTheConsole) {
  RoomStage stage;
  EXPECT_EQ(stage.play(long_hall, {"  n  "}), Scene(fork));

  RoomStage comma;
  comma.play(long_hall, {"n,e"});
  // The console repeats the prompt by itself, below the message. The room never receives the line,
  // so nothing is redrawn.
  EXPECT_TRUE(comma.shows(4, {"? n,e", "Redo from start", "?"}));
  EXPECT_EQ(comma.trace().size(), 1U);  // still the first drawing
}

TEST(RoomFrame, TheMoveThatReachesTheEncounterStartsTheBattleBeforeTheDescription) {
  RoomStage stage;
  stage.state().encounter_at = 6;
  // The move raises steps from 5 to 6, which equals encounter_at. The fork is already stored as
  // the room, but its screen is still empty when the battle takes over.
  stage.state().steps = 5;
  stage.type({"n"});
  const RunResult result = stage.run(long_hall, random_battle);
  EXPECT_FALSE(result.input_ended);  // stopped at the battle
  EXPECT_EQ(stage.trace().back(), Scene(fork));
  EXPECT_EQ(stage.state().room, 4);
  EXPECT_EQ(stage.state().steps, 6);
  EXPECT_EQ(stage.screen().last_used_row(), 0);
  EXPECT_EQ(stage.cursor(), std::make_pair(1, 1));
}

TEST(RoomFrame, AfterAWonBattleTheRoomIsDrawnNormally) {
  RoomStage stage;
  stage.state().encounter_at = 6;
  stage.state().steps = 5;
  stage.state().saber = ItemState::equipped;  // a pudgie falls to two blows of 18
  // The pudgie, the hero's blows and its miss between them, a sword the hero cannot get yet
  // (no dagger), then a fresh encounter_at of 7.
  stage.draws({0.0, 0.0, 0.0, 0.0, test::draw(1, 0, 5), test::draw(7, 5, 9)});
  // The two blows make 36 in all; the empty lines pass the waits around them.
  stage.play(long_hall, {"n", "", "a", "", "a", ""});
  EXPECT_TRUE(stage.visited(random_battle));
  EXPECT_EQ(stage.trace().back(), Scene(fork));
  EXPECT_EQ(stage.row(1), "The tunnel breaks off into the east and west.");
  // The count starts again after the battle, so 0 against the new 7 lets the fork be drawn.
  EXPECT_EQ(stage.state().steps, 0);
  EXPECT_EQ(stage.state().encounter_at, 7);
  EXPECT_EQ(stage.state().experience, 22);
}

TEST(RoomFrame, ABattleAlreadyDueStartsOnEveryDrawingAndRefusalsNeverBringOneNearer) {
  RoomStage due;
  due.state().room = 12;
  due.state().steps = 9;
  due.state().encounter_at = 9;
  // enter_room takes the scene from state().room, here 12, the well. No move is made: 9 against 9
  // is enough.
  due.run(enter_room, random_battle);
  EXPECT_EQ(due.trace().back(), Scene(well));
  EXPECT_EQ(due.screen().last_used_row(), 0);

  RoomStage refused;
  refused.state().steps = 5;
  refused.state().encounter_at = 6;
  // Each refused command is followed by an empty line for its pause. One counted step would make 6
  // and start the battle.
  refused.type({"e", "", "t", ""});
  refused.run(long_hall, random_battle);
  EXPECT_FALSE(refused.visited(random_battle));
  EXPECT_EQ(refused.state().steps, 5);
}

TEST(RoomFrame, HealPotionAddsFiftyAndUsesOnePotion) {
  RoomStage stage;
  stage.state().level = 2;  // room below the maximum, so the cap does not come into it
  stage.state().hp = 4;
  stage.state().heal_potions = 2;
  EXPECT_EQ(stage.play(well, {"l"}), Scene(pause_then_room));
  EXPECT_EQ(stage.answer(), RoomStage::paused({"You use a heal potion."}));
  EXPECT_EQ(stage.state().hp, 54);
  EXPECT_EQ(stage.state().heal_potions, 1);
  EXPECT_EQ(stage.colour(stage.find_row("You use a heal potion."), 1), Colour::bright_white);

  RoomStage capped;  // at the maximum already: the potion is used up all the same
  capped.state().hp = 30;
  capped.state().heal_potions = 1;
  capped.play(well, {"l"});
  EXPECT_EQ(capped.state().hp, 30);
  EXPECT_EQ(capped.state().heal_potions, 0);

  RoomStage none;
  none.state().hp = 12;
  // Without a potion the command still answers and pauses, and the count stays at 0.
  EXPECT_EQ(none.play(well, {"l"}), Scene(pause_then_room));
  EXPECT_EQ(none.answer(), RoomStage::paused({"You have no heal potions."}));
  EXPECT_EQ(none.state().hp, 12);
  EXPECT_EQ(none.state().heal_potions, 0);
}

TEST(RoomFrame, StatsHelpInventoryAndQuitHandOverAtOnce) {
  struct Case {
    const char* command;
    Scene next;
  };
  for (Case c : {Case{"a", stats_screen}, Case{"h", help_screen}, Case{"i", inventory_screen},
                 Case{"q", title_menu}}) {
    RoomStage stage;
    stage.state().steps = 3;
    stage.type({c.command});
    // Naming the next scene as the stop keeps it from running, so the trace holds only the
    // crossroads and the screen is still the room's.
    const RunResult result = stage.run(crossroads, c.next);
    EXPECT_FALSE(result.input_ended) << c.command;  // stopped before the expected scene
    EXPECT_EQ(stage.trace().size(), 1U) << c.command;
    EXPECT_EQ(stage.state().steps, 3) << c.command;
    EXPECT_EQ(stage.answer(), std::vector<std::string>{}) << c.command;
  }
}

}  // namespace
}  // namespace mudfangs
