#include "world/confrontation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "combat/final_battle.hpp"
#include "world/common_scenes.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::RoomStage;

TEST(Confrontation, TheDialogueTheTitleAndThePauseOnAClearedScreen) {
  RoomStage stage;
  stage.play(ladder_room, {});  // something to clear away first
  stage.state().steps = 4;
  stage.state().encounter_at = 4;  // no battle up here, even when one is due
  stage.play(confrontation, {});

  struct Speech {
    int row;
    int colour;
    const char* label;
  };
  for (Speech s :
       {Speech{1, 11, "Snag: "}, Speech{2, 8, "Draconis turns around."}, Speech{3, 5, "Draconis: "},
        Speech{4, 5, "          "}, Speech{5, 11, "Snag: "}, Speech{6, 5, "Draconis: "},
        Speech{7, 5, "          "}, Speech{8, 5, "          "}, Speech{9, 11, "Snag: "},
        Speech{10, 5, "Draconis: "}}) {
    EXPECT_EQ(stage.row(s.row).rfind(s.label, 0), 0U) << stage.dump();
    if (s.colour == 5) {
      EXPECT_NE(stage.row(s.row).at(10), ' ') << s.row;  // the text lines up after the label
    }
    EXPECT_EQ(stage.colour(s.row, 1), s.colour) << s.row;
  }
  EXPECT_EQ(stage.row(1), "Snag: Draconis!");
  EXPECT_TRUE(stage.shows(11, {"", "", "", "Final Battle --    DRACONIS vs SIR SNAGGLETOOTH    --",
                               "Press Enter", ""}));
  EXPECT_EQ(stage.colour(14, 1), 10);
  EXPECT_EQ(stage.colour(15, 1), 7);
  EXPECT_EQ(stage.cursor(), std::make_pair(15, 12));
  EXPECT_EQ(stage.state().room, 14);
  EXPECT_EQ(stage.state().steps, 4);
}

TEST(Confrontation, AnyLineEndsThePauseAndTheFinalBattleFollows) {
  for (const char* typed : {"", "n", "q", "x"}) {
    RoomStage stage;
    EXPECT_EQ(stage.play(confrontation, {typed}), Scene(final_battle)) << typed;
  }
  RoomStage again;  // the dispatcher plays the whole scene for room 14
  again.state().room = 14;
  EXPECT_EQ(again.play(enter_room, {}), Scene(confrontation));
}

}  // namespace
}  // namespace mudfangs
