#include "menus/new_game.hpp"

#include <gtest/gtest.h>

#include "menus/title_menu.hpp"
#include "support/bench.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using testing::Bench;

TEST(NewGame, PageOneIntroducesTheHeroAndWaitsWithAFullStop) {
  Bench bench;
  bench.run(new_game);
  EXPECT_EQ(bench.row(1).rfind("Your name is Sir Snaggletooth.", 0), 0U);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_FALSE(bench.row(row).empty()) << row;
    EXPECT_EQ(bench.colour(row, 1), 8) << row;
  }
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(bench.row(row), "") << row;
  EXPECT_EQ(bench.row(24), "Press Enter to Continue.");
  EXPECT_EQ(bench.colour(24, 1), 7);
}

TEST(NewGame, PageTwoTellsTheStoryThenTheLineOnRowTwentyOne) {
  Bench bench({"anything at all"});
  bench.run(new_game);
  for (int row = 1; row <= 19; ++row) {
    EXPECT_FALSE(bench.row(row).empty()) << row << "\n" << bench.dump();
    EXPECT_EQ(bench.colour(row, 1), 8) << row;
  }
  EXPECT_TRUE(bench.shows(
      20, {"", "And so our story begins......", "", "", "Press Enter to Continue", ""}));
  EXPECT_EQ(bench.colour(21, 1), 8);
  EXPECT_EQ(bench.colour(24, 1), 7);
  EXPECT_EQ(bench.cursor(), std::make_pair(24, 24));
}

TEST(NewGame, ACommaAtAPauseIsRefusedAndThePauseAsksAgain) {
  Bench bench({"a,b"});
  bench.run(new_game);
  // The refusal scrolls the page up one row; the same prompt comes back.
  EXPECT_TRUE(bench.shows(
      22, {"Press Enter to Continue.a,b", "Redo from start", "Press Enter to Continue.", ""}));
}

TEST(NewGame, TheGameBeginsInTheCellWithTheResetValues) {
  Bench bench({"1", "", ""});
  bench.run(title_menu);
  EXPECT_EQ(bench.trace().back(), Scene(cell));
  EXPECT_EQ(bench.state().room, 1);
  EXPECT_EQ(bench.state().level, 1);
  EXPECT_EQ(bench.state().hp, 30);
  EXPECT_EQ(bench.state().steps, 0);
  EXPECT_EQ(bench.row(1).rfind("You awake, finding yourself still in that room.", 0), 0U);
}

}  // namespace
}  // namespace mudfangs
