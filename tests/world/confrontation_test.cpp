#include "world/confrontation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "combat/final_battle.hpp"
#include "world/common_scenes.hpp"
#include "world/room_bench.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using testing::RoomBench;

TEST(Confrontation, TheDialogueTheTitleAndThePauseOnAClearedScreen) {
  RoomBench bench;
  bench.play(ladder_room, {});  // something to clear away first
  bench.state().steps = 4;
  bench.state().encounter_at = 4;  // no battle up here, even when one is due
  bench.play(confrontation, {});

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
    EXPECT_EQ(bench.row(s.row).rfind(s.label, 0), 0U) << bench.dump();
    if (s.colour == 5) {
      EXPECT_NE(bench.row(s.row).at(10), ' ') << s.row;  // the text lines up after the label
    }
    EXPECT_EQ(bench.colour(s.row, 1), s.colour) << s.row;
  }
  EXPECT_EQ(bench.row(1), "Snag: Draconis!");
  EXPECT_TRUE(bench.shows(11, {"", "", "", "Final Battle --    DRACONIS vs SIR SNAGGLETOOTH    --",
                               "Press Enter", ""}));
  EXPECT_EQ(bench.colour(14, 1), 10);
  EXPECT_EQ(bench.colour(15, 1), 7);
  EXPECT_EQ(bench.cursor(), std::make_pair(15, 12));
  EXPECT_EQ(bench.state().room, 14);
  EXPECT_EQ(bench.state().steps, 4);
}

TEST(Confrontation, AnyLineEndsThePauseAndTheFinalBattleFollows) {
  for (const char* typed : {"", "n", "q", "x"}) {
    RoomBench bench;
    EXPECT_EQ(bench.play(confrontation, {typed}), Scene(final_battle)) << typed;
  }
  RoomBench again;  // the dispatcher plays the whole scene for room 14
  again.state().room = 14;
  EXPECT_EQ(again.play(enter_room, {}), Scene(confrontation));
}

}  // namespace
}  // namespace mudfangs
