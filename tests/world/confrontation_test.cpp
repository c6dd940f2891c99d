#include "world/confrontation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "combat/final_battle.hpp"
#include "flow/way_back.hpp"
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
    Colour colour;
    const char* label;
  };
  for (Speech s :
       {Speech{1, Colour::light_cyan, "Snag: "}, Speech{2, Colour::grey, "Draconis turns around."},
        Speech{3, Colour::magenta, "Draconis: "}, Speech{4, Colour::magenta, "          "},
        Speech{5, Colour::light_cyan, "Snag: "}, Speech{6, Colour::magenta, "Draconis: "},
        Speech{7, Colour::magenta, "          "}, Speech{8, Colour::magenta, "          "},
        Speech{9, Colour::light_cyan, "Snag: "}, Speech{10, Colour::magenta, "Draconis: "}}) {
    EXPECT_EQ(stage.row(s.row).rfind(s.label, 0), 0U) << stage.dump();
    if (s.colour == Colour::magenta) {
      EXPECT_NE(stage.row(s.row).at(10), ' ') << s.row;  // the text lines up after the label
    }
    EXPECT_EQ(stage.colour(s.row, 1), s.colour) << s.row;
  }
  EXPECT_EQ(stage.row(1), "Snag: Draconis!");
  EXPECT_TRUE(stage.shows(11, {"", "", "", "Final Battle --    DRACONIS vs SIR SNAGGLETOOTH    --",
                               "Press Enter", ""}));
  EXPECT_EQ(stage.colour(14, 1), Colour::light_green);
  EXPECT_EQ(stage.colour(15, 1), Colour::white);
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
