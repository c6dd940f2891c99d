// The real game in a real (emulated) terminal shows exactly what its own screen model holds.
#include <gtest/gtest.h>

#include <string>

#include "e2e/model.hpp"

namespace mudfangs::e2e {
namespace {

TEST(Title, ShowsEveryRowColourAndTheCursorAsTheModelHasThem) {
  PtySession game;
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  const Emulator& screen = game.screen();
  EXPECT_EQ(screen.row(2), "                     Sir Snaggletooth in:");
  EXPECT_EQ(screen.foreground(1, 15), 4);  // blue tildes
  EXPECT_EQ(screen.foreground(2, 22), 3);  // brown
  EXPECT_EQ(screen.foreground(9, 1), 9);   // light red "1) Start a New Game"
  EXPECT_EQ(screen.foreground(14, 1), 2);  // the green prompt
  EXPECT_EQ(screen.background(14, 1), 0);  // on black
  EXPECT_EQ(screen.row(14), "Which do you choose?");
  EXPECT_EQ(screen.cursor(), (std::pair{14, 22}));
}

TEST(HelpScreen, ScrollsRowsOneTo24AndLeavesRow25Alone) {
  PtySession game;
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  // Another program's status line on row 25, written with the cursor and pen saved and restored.
  game.screen().feed(
      "\x1b"
      "7\x1b[25;1H\x1b[93mstatus line\x1b"
      "8");
  game.type("2\r");

  Screen expected = model_of("2\r");
  const int row = expected.row();
  const int col = expected.col();
  expected.set_color(14);
  expected.move(25, 1);
  expected.write("status line");
  expected.move(row, col);
  ASSERT_TRUE(wait_for_model(game, expected));
  EXPECT_EQ(game.screen().row(24), "Press Enter");
  EXPECT_EQ(game.screen().row(22),
            "Don't forget to equip your items as you find them! (1 at a time)");

  game.type("\r");
  EXPECT_TRUE(wait_for_model(game, model_of("2\r\r")));
}

TEST(LineEditing, BackspaceStepsBackAcrossAWrappedRow) {
  PtySession game;
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  // The prompt leaves 59 columns of row 14: the 60th character wraps to row 15.
  const std::string keys = std::string(59, 'x') + "y\x7f\x7fz";
  game.type(keys);
  ASSERT_TRUE(wait_for_model(game, model_of(keys)));
  EXPECT_EQ(game.screen().row(14).back(), 'z');
  EXPECT_EQ(game.screen().row(15), "");
  EXPECT_EQ(game.screen().cursor(), (std::pair{15, 1}));

  const std::string more = std::string(60, '\x7f') + "\r";
  game.type(more);
  EXPECT_TRUE(wait_for_model(game, model_of(keys + more)));
}

struct TypeAhead {
  const char* name;
  const char* keys;   // typed at once, the last line ending the program
  bool before_title;  // typed before the game has drawn anything
};

void PrintTo(const TypeAhead& type_ahead, std::ostream* out) {
  *out << type_ahead.name;
}

class TypedAhead : public ::testing::TestWithParam<TypeAhead> {};

TEST_P(TypedAhead, EachLineIsReadAndEchoedWhereTheGameAsksForIt) {
  PtySession game;
  if (!GetParam().before_title) {
    ASSERT_TRUE(wait_for_model(game, model_of("")));
  }
  game.type(GetParam().keys);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << game.screen().dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(wait_for_model(game, model_of(GetParam().keys)));
}

INSTANTIATE_TEST_SUITE_P(Lines, TypedAhead,
                         ::testing::Values(TypeAhead{"refusals", "abc\rx1\r,\r3\r", false},
                                           TypeAhead{"across_help_and_contact", "2\r\r4\r\r3\r",
                                                     false},
                                           TypeAhead{"before_the_title", "4\r\r3\r", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WindowSize, ALargerTerminalKeepsTheGameInItsTopLeft80By25) {
  PtySession game({.window = {30, 100}});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  game.type("2\r");
  ASSERT_TRUE(wait_for_model(game, model_of("2\r")));
  game.type(std::string(200, 'w'));  // an answer wrapping at column 80, not 100
  EXPECT_TRUE(wait_for_model(game, model_of("2\r" + std::string(200, 'w'))));
}

}  // namespace
}  // namespace mudfangs::e2e
