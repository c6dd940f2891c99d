#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/colour.hpp"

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
  screen.set_color(12);
  screen.write("x");
  screen.clear();
  EXPECT_EQ(screen.text(1), "");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 1);
  screen.write("y");
  EXPECT_EQ(screen.at(1, 1).colour, colour_index(Colour::light_red));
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

// What the model tells its listener, as one string per event.
class Told final : public ScreenListener {
 public:
  explicit Told(bool needs_cells) : needs_cells_(needs_cells) {}
  void on_clear(std::uint8_t colour) override {
    events.push_back("clear " + std::to_string(colour));
  }
  void on_text(int row, int col, std::uint8_t colour, std::string_view text) override {
    events.push_back(std::to_string(row) + "," + std::to_string(col) + " " +
                     std::to_string(colour) + " " + std::string(text));
  }
  void on_scroll() override { events.emplace_back("scroll"); }
  void on_line_end() override { events.emplace_back("line end"); }
  bool needs_cells() const override { return needs_cells_; }
  std::vector<std::string> events;

 private:
  bool needs_cells_;
};

// Every length a run is checked by (byte by byte, eight or sixteen at a time, the last ones
// overlapping), with a byte out of range at every place, and the two printable bytes at the ends
// of the range, which must pass as they are.
TEST(Screen, EveryUnprintableByteBecomesAQuestionMarkWithOrWithoutCells) {
  for (const bool cells : {true, false}) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        for (const char bad : {'\0', '\x1f', '\x7f', '\x80', '\xff'}) {
          std::string text(length, '~');
          text[0] = ' ';
          text[at] = bad;
          std::string shown = text;
          shown[at] = '?';
          Told told(cells);
          Screen screen;
          screen.set_listener(&told);
          screen.write(text);
          std::string runs;
          for (const std::string& event : told.events) runs += event.substr(event.find(' ', 4) + 1);
          ASSERT_EQ(runs, shown) << "cells " << cells << " length " << length << " at " << at;
          if (cells) {
            ASSERT_EQ(screen.text(1), shown.substr(0, shown.find_last_not_of(' ') + 1));
          }
        }
      }
    }
  }
}

// A stream of lines never looks back at the cells: the model then tells it exactly what it tells
// a terminal, while its cells stay blank.
TEST(Screen, WithoutCellsTellsTheSameAndLeavesTheCellsBlank) {
  const auto play = [](Screen& screen) {
    screen.set_color(12);
    screen.write("Gold");
    screen.line_end();
    screen.move(24, 78);
    screen.write("across the row break");
    screen.put('k');
    screen.erase_back();
    screen.erase_back();
    screen.line_end();
    screen.clear();
    screen.write("again");
  };
  Told with_cells(true);
  Told without_cells(false);
  Screen kept;
  Screen blank;
  kept.set_listener(&with_cells);
  blank.set_listener(&without_cells);
  play(kept);
  play(blank);
  EXPECT_EQ(without_cells.events, with_cells.events);
  EXPECT_EQ(blank.row(), kept.row());
  EXPECT_EQ(blank.col(), kept.col());
  EXPECT_EQ(kept.text(1), "again");
  EXPECT_EQ(blank.text(1), "");
  EXPECT_EQ(blank.last_used_row(), 0);
}

// A printed line in one step must leave what a write and a line end leave: the cells, their
// colours, the cursor and what the listener is told, from wherever it starts and however long it
// is, with cells and without.
struct LineCase {
  const char* name;
  int row;
  int col;
  std::string text;
};

TEST(Screen, WriteLineIsAWriteThenALineEnd) {
  const std::vector<LineCase> cases{
      {"empty", 3, 1, ""},
      {"short", 3, 1, "Gold"},
      {"mid-row", 3, 40, "and blood"},
      {"one short of the last column", 3, 2, std::string(78, 'q')},
      {"to the last column", 3, 1, std::string(80, 'q')},
      {"past the row", 3, 70, "across the row break"},
      {"unprintable", 3, 5, "a\x1b\x07b"},
      {"on the last text row", 24, 1, "scrolls"},
      {"to the end of the last text row", 24, 71, "0123456789"},
  };
  for (const LineCase& line : cases) {
    for (const bool cells : {true, false}) {
      Told split_told(cells);
      Told whole_told(cells);
      Screen split;
      Screen whole;
      split.set_listener(&split_told);
      whole.set_listener(&whole_told);
      for (Screen* screen : {&split, &whole}) {
        screen->write("above");
        screen->set_color(14);
        screen->move(line.row, line.col);
      }
      split.write(line.text);
      split.line_end();
      whole.write_line(line.text);
      EXPECT_EQ(whole_told.events, split_told.events) << line.name << ", cells " << cells;
      EXPECT_EQ(whole.row(), split.row()) << line.name;
      EXPECT_EQ(whole.col(), split.col()) << line.name;
      EXPECT_EQ(whole.last_used_row(), split.last_used_row()) << line.name;
      for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
          ASSERT_EQ(whole.at(row, col), split.at(row, col))
              << line.name << " at " << row << "," << col;
        }
      }
    }
  }
}

// Every cell, looked at one by one: what a clear that skips rows must still leave.
void expect_blank_in(const Screen& screen, int colour) {
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      ASSERT_EQ(screen.at(row, col), (Cell{' ', static_cast<std::uint8_t>(colour)}))
          << "row " << row << " col " << col;
    }
  }
}

TEST(Screen, ClearBlanksEveryCellInTheColourOfTheClear) {
  Screen screen;
  screen.set_color(4);
  screen.move(25, 1);
  screen.write("bottom");
  screen.move(3, 70);
  screen.write("across the row break");
  screen.clear();
  expect_blank_in(screen, 4);
  screen.move(10, 1);
  screen.write("again");
  screen.set_color(9);  // rows never written since the last clear are in the old colour
  screen.clear();
  expect_blank_in(screen, 9);
  // A scroll in another colour leaves a fresh row 24 in that colour, which the next clear in
  // the first colour must still repaint.
  screen.set_color(2);
  screen.move(24, 1);
  screen.line_end();
  screen.set_color(9);
  screen.clear();
  expect_blank_in(screen, 9);
}

TEST(Screen, LastUsedRowFollowsWritesErasesAndScrolls) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> act;
    int last_used_row;
  };
  const std::vector<Case> cases{
      {"empty", [](Screen&) {}, 0},
      {"one row", [](Screen& s) { s.move(7, 5), s.write("x"); }, 7},
      {"the lowest of two",
       [](Screen& s) { s.move(9, 1), s.write("a"), s.move(4, 1), s.write("b"); }, 9},
      {"blanks written are not used",
       [](Screen& s) { s.write("a"), s.move(12, 1), s.write("   "); }, 1},
      {"erased back to nothing",
       [](Screen& s) { s.write("a"), s.move(6, 1), s.write("bc"), s.erase_back(), s.erase_back(); },
       1},
      {"wrapped onto the next row", [](Screen& s) { s.move(5, 80), s.write("de"); }, 6},
      {"moved up by a scroll",
       [](Screen& s) { s.move(20, 1), s.write("f"), s.move(24, 1), s.line_end(); }, 19},
      {"scrolled off the top", [](Screen& s) { s.write("g"), s.move(24, 1), s.line_end(); }, 0},
      {"row 25 stays through a scroll",
       [](Screen& s) { s.move(25, 1), s.write("h"), s.move(24, 1), s.line_end(); }, 25},
      {"cleared", [](Screen& s) { s.move(8, 1), s.write("i"), s.clear(); }, 0},
  };
  for (const Case& c : cases) {
    Screen screen;
    c.act(screen);
    EXPECT_EQ(screen.last_used_row(), c.last_used_row) << c.what;
  }
}

}  // namespace
}  // namespace mudfangs
