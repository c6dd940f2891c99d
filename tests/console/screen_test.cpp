#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mudfangs {
namespace {

TEST(Screen, WritingColumnEightyMovesStraightToTheNextRow) {
  Screen screen;
  screen.write(std::string(78, 'q'));
  screen.write("? ");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 1);
  screen.write("a");
  EXPECT_EQ(screen.text(2), "a");
}

TEST(Screen, LineEndOnRowTwentyFourScrollsTheTextAreaOnly) {
  Screen screen;
  for (int row = 1; row <= 24; ++row) {
    screen.move(row, 1);
    screen.write("row " + std::to_string(row));
  }
  screen.move(25, 1);
  screen.write("fixed");
  screen.move(24, 7);
  screen.line_end();
  EXPECT_EQ(screen.text(1), "row 2");
  EXPECT_EQ(screen.text(23), "row 24");
  EXPECT_EQ(screen.text(24), "");
  EXPECT_EQ(screen.text(25), "fixed");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 1);
}

TEST(Screen, TextPastTheLastColumnOfRowTwentyFourScrolls) {
  Screen screen;
  screen.move(24, 79);
  screen.write("abc");
  EXPECT_EQ(screen.text(23).substr(78), "ab");
  EXPECT_EQ(screen.text(24), "c");
}

TEST(Screen, ClearKeepsTheColourAndHomesTheCursor) {
  Screen screen;
  screen.set_colour(12);
  screen.write("x");
  screen.clear();
  EXPECT_EQ(screen.text(1), "");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 1);
  screen.write("y");
  EXPECT_EQ(screen.at(1, 1).colour, 12);
}

TEST(Screen, EraseBackCrossesARowBreak) {
  Screen screen;
  screen.write(std::string(80, 'w'));
  screen.write("z");
  screen.erase_back();
  screen.erase_back();
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 80);
  EXPECT_EQ(screen.text(1), std::string(79, 'w'));
  EXPECT_EQ(screen.text(2), "");
}

TEST(Screen, UnprintableCharactersNeverReachTheCells) {
  Screen screen;
  screen.write("a\x1b\x07");
  EXPECT_EQ(screen.text(1), "a??");
}

}  // namespace
}  // namespace mudfangs
