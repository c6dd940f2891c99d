/*
 * Feeds answers to the title menu and checks what each leads to: a new game, the instructions, the
 * end of the program, the contact page, a refusal or a fresh title. Stage keeps the trace of
 * scenes and the count of seeds, and both tell a redrawn title from a prompt that merely asks
 * again. A run stops when the lines are used up, so the last screen stays to be read. A later run
 * on the same Stage carries on with its state and counts.
 */
#include "menus/title_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/way_back.hpp"
#include "menus/new_game.hpp"
#include "support/stage.hpp"

namespace mudfangs {
namespace {

using test::Stage;

const std::string tildes = std::string(14, ' ') + std::string(34, '~');

const std::string help_inventory_line =
    "Type i to see your (i)nventory (items, weapons, etc), and to equip stuff.";

const std::vector<std::string> menu_lines{
    "1) Start a New Game", "2) Instructions", "3) Quit", "4) Contact Info", "",
};

long times_run(const Stage& stage, Scene scene) {
  return std::count(stage.trace().begin(), stage.trace().end(), scene);
}

TEST(TitleMenu, DrawsTheTitleAndMenuInTheirColours) {
  Stage stage;
  stage.run(title_menu);
  EXPECT_TRUE(stage.shows(1, {tildes, std::string(21, ' ') + "Sir Snaggletooth in:",
                              std::string(17, ' ') + "The Escape From Mudfangs", tildes,
                              std::string(36, ' ') + "Created By: ~Fenlight Inc."}));
  // Takes the 40th character from the row itself, so the test fixes the 39 blanks without quoting
  // the notice.
  EXPECT_EQ(stage.row(6).substr(0, 40), std::string(39, ' ') + stage.row(6)[39]);
  EXPECT_NE(stage.row(6)[39], ' ');  // the notice starts after 39 spaces
  EXPECT_TRUE(stage.shows(7, {"", ""}));
  EXPECT_TRUE(stage.shows(9, menu_lines));
  EXPECT_TRUE(stage.shows(14, {"Which do you choose?"}));
  // The prompt fills 20 columns and a blank follows, so typing starts in column 22; the row text
  // compared above leaves that trailing blank out.
  EXPECT_EQ(stage.cursor(), std::make_pair(14, 22));

  struct Painted {
    int row, col;
    Colour colour;
  };
  // Columns follow from the indents above: 14 blanks put the first tilde in column 15, and 34
  // tildes end in column 48.
  for (Painted c :
       {Painted{1, 15, Colour::blue}, Painted{2, 22, Colour::brown}, Painted{3, 18, Colour::brown},
        Painted{4, 48, Colour::blue}, Painted{5, 37, Colour::light_magenta},
        Painted{6, 40, Colour::light_magenta}, Painted{9, 1, Colour::light_red},
        Painted{10, 1, Colour::light_cyan}, Painted{11, 1, Colour::light_green},
        Painted{12, 1, Colour::light_blue}, Painted{14, 1, Colour::green}}) {
    EXPECT_EQ(stage.colour(c.row, c.col), c.colour) << "row " << c.row << " col " << c.col;
  }
  EXPECT_EQ(stage.state().level, 1);  // reset before drawing
  EXPECT_EQ(stage.random.seeds, 1);
}

TEST(TitleMenu, NonNumberIsRefusedWithoutRedrawingTheTitle) {
  Stage stage({"abc"});
  stage.run(title_menu);
  EXPECT_TRUE(
      stage.shows(14, {"Which do you choose? abc", "Redo from start", "Which do you choose?"}));
  // A refused answer is asked again inside the same scene, so the trace holds one title.
  EXPECT_EQ(times_run(stage, title_menu), 1);
  EXPECT_EQ(stage.colour(15, 1), Colour::green);
}

TEST(TitleMenu, AnswersThatAreNoChoiceRedrawTheTitleAfterANewReset) {
  // The fractions show that answers are not rounded or cut to a choice: 1.5 cut to 1 would start a
  // new game instead of redrawing the title.
  for (const char* answer : {"0", "5", "2.5", "1.5", "-1", ""}) {
    Stage stage({answer});
    stage.run(title_menu);
    EXPECT_EQ(times_run(stage, title_menu), 2) << answer;
    EXPECT_EQ(stage.random.seeds, 2) << answer;
    EXPECT_TRUE(stage.shows(14, {"Which do you choose?", ""})) << answer;
  }
}

TEST(TitleMenu, OneWithBlanksAroundItStartsANewGame) {
  Stage stage({"  1  "});
  // new_game is named as the stop, so the run ends before it and the trace still closes with the
  // title.
  stage.run(title_menu, new_game);
  EXPECT_EQ(stage.trace().back(), Scene(title_menu));
  EXPECT_EQ(stage.state().hp, 30);
}

TEST(TitleMenu, ThreeEndsTheProgramLeavingTheScreenAsItIs) {
  Stage stage({"3", "never read"});
  const RunResult result = stage.run(title_menu);
  // No end of input and a line left over together show that the choice itself ended the run.
  EXPECT_FALSE(result.input_ended);
  EXPECT_FALSE(stage.keyboard.exhausted());
  EXPECT_TRUE(stage.shows(14, {"Which do you choose? 3", ""}));
  EXPECT_EQ(stage.cursor(), std::make_pair(15, 1));
}

TEST(TitleMenu, InstructionsScrollUnderTheMenuThenTheTitleReturns) {
  Stage stage({"2"});
  stage.run(title_menu);
  // Fourteen rows of menu and sixteen of help, then the pause: seven rows scrolled off the top.
  EXPECT_TRUE(stage.shows(1, {"",
                              "1) Start a New Game",
                              "2) Instructions",
                              "3) Quit",
                              "4) Contact Info",
                              "",
                              "Which do you choose? 2",
                              "",
                              "Directions:",
                              "Type n, e, s, and w to move (n)orth, (e)ast, (s)outh, and (w)est.",
                              "Type x to search the room.",
                              "Type t to (t)ake any item in the room.",
                              "Type l to use a hea(l) potion.",
                              "Type a to see your st(a)ts",
                              "Type h to bring up this (h)elp menu",
                              help_inventory_line,
                              "Type q to (q)uit and return to the main menu.",
                              "",
                              "Tips:",
                              "There is a secret weapon in this game..search around.",
                              "Drawing a map as you go along will be very helpful.",
                              "Don't forget to equip your items as you find them! (1 at a time)",
                              "",
                              "Press Enter",
                              ""}));
  // Scrolling by seven moved the menu from row 9 to row 2, and the help heading now stands on row
  // 9.
  EXPECT_EQ(stage.colour(9, 1), Colour::green);
  EXPECT_EQ(stage.colour(24, 1), Colour::white);
  EXPECT_EQ(stage.cursor(), std::make_pair(24, 12));

  // The first run ran out of input at the pause, so the help scene is started again with a line to
  // answer it.
  stage.type({""});
  stage.run(help_screen);  // the pause is answered: room 0 brings the title back
  EXPECT_TRUE(stage.shows(1, {tildes}));
  EXPECT_TRUE(stage.shows(9, menu_lines));
}

TEST(TitleMenu, ContactScreenThenTheTitleAgain) {
  Stage stage({"4"});
  stage.run(title_menu);
  EXPECT_NE(stage.row(1), tildes);
  for (int row = 1; row <= 10; ++row) EXPECT_FALSE(stage.row(row).empty()) << row;
  EXPECT_EQ(stage.row(7), "So anywayz...");
  EXPECT_TRUE(stage.shows(11, {"", "", "Press Enter."}));
  EXPECT_EQ(stage.colour(1, 1), Colour::light_blue);
  EXPECT_EQ(stage.colour(13, 1), Colour::white);

  stage.type({""});
  stage.run(contact_screen);
  EXPECT_TRUE(stage.shows(1, {tildes}));
  // One seed for each title drawn; the contact page adds none.
  EXPECT_EQ(stage.random.seeds, 2);
}

}  // namespace
}  // namespace mudfangs
