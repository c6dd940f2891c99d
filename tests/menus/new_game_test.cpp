/*
 * Walks through the two story pages of a new game and into the cell. Stage stops when its scripted
 * lines run out, so the number of lines given decides which page is left on screen to check: none
 * for page one, one for page two.
 */
#include "menus/new_game.hpp"

#include <gtest/gtest.h>

#include "menus/title_menu.hpp"
#include "support/stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::Stage;

TEST(NewGame, PageOneIntroducesTheHeroAndWaitsWithAFullStop) {
  Stage stage;
  stage.run(new_game);
  // rfind with position 0 tests for a prefix, so the rest of the row is left unchecked.
  EXPECT_EQ(stage.row(1).rfind("Your name is Sir Snaggletooth.", 0), 0U);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_FALSE(stage.row(row).empty()) << row;
    EXPECT_EQ(stage.colour(row, 1), Colour::grey) << row;
  }
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(stage.row(row), "") << row;
  EXPECT_EQ(stage.row(24), "Press Enter to Continue.");
  EXPECT_EQ(stage.colour(24, 1), Colour::white);
}

TEST(NewGame, PageTwoTellsTheStoryThenTheLineOnRowTwentyOne) {
  Stage stage({"anything at all"});
  stage.run(new_game);
  for (int row = 1; row <= 19; ++row) {
    EXPECT_FALSE(stage.row(row).empty()) << row << "\n" << stage.dump();
    EXPECT_EQ(stage.colour(row, 1), Colour::grey) << row;
  }
  EXPECT_TRUE(stage.shows(
      20, {"", "And so our story begins......", "", "", "Press Enter to Continue", ""}));
  EXPECT_EQ(stage.colour(21, 1), Colour::grey);
  EXPECT_EQ(stage.colour(24, 1), Colour::white);
  // The prompt has 23 characters and no blank after it, which leaves the cursor in column 24.
  EXPECT_EQ(stage.cursor(), std::make_pair(24, 24));
}

TEST(NewGame, ACommaAtAPauseIsRefusedAndThePauseAsksAgain) {
  Stage stage({"a,b"});
  stage.run(new_game);
  // The refusal scrolls the page up one row; the same prompt comes back.
  EXPECT_TRUE(stage.shows(
      22, {"Press Enter to Continue.a,b", "Redo from start", "Press Enter to Continue.", ""}));
}

TEST(NewGame, TheGameBeginsInTheCellWithTheResetValues) {
  // The 1 picks the new game and the next two lines answer the story pages; the cell then finds no
  // more input.
  Stage stage({"1", "", ""});
  stage.run(title_menu);
  EXPECT_EQ(stage.trace().back(), Scene(cell));
  EXPECT_EQ(stage.state().room, 1);
  EXPECT_EQ(stage.state().level, 1);
  EXPECT_EQ(stage.state().hp, 30);
  EXPECT_EQ(stage.state().steps, 0);
  EXPECT_EQ(stage.row(1).rfind("You awake, finding yourself still in that room.", 0), 0U);
}

}  // namespace
}  // namespace mudfangs
