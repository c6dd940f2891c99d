/*
 * Plays the letter puzzle in each of its five wordings and checks the whole screen, the colours,
 * the door flag and the scene that follows. The random source picks the wording, so a test feeds
 * it a chosen draw before the scene starts. A right word unlocks the door and goes through the
 * common pause back to the room; a wrong one goes straight to the death scene.
 */
#include "world/wall_puzzle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/death_scene.hpp"
#include "flow/way_back.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::draw;
using test::RoomStage;
using Lines = std::vector<std::string>;

// One wording of the puzzle with sample answers. The prompt ends in a blank, and the typed word is
// echoed right behind it.
struct Variant {
  Lines wall;  // the five lines under the heading
  std::string prompt;
  Lines accepted;
  Lines refused;
};

// Shared by four of the wordings. The first has two blanks after "cubes." and so spells the line
// out itself.
const std::string one_space = "Below on a small ledge are 10 cubes. On each face is a letter.";

// The order matters: the wording drawn as v is found at index v - 1. The accepted spellings are
// small letters, capitals and a leading capital; other mixtures such as seeMs are refused.
const std::vector<Variant> variants{
    {{"nothing is what it..", "Then there are 5 small holes after the word IT.",
      "Below on a small ledge are 10 cubes.  On each face is a letter.",
      "The letters are - L, E, X, M, S, E, S, E, D, F"},
     "nothing is what it ",
     {"seems", "SEEMS", "Seems"},
     {"seeMs", "sEEMS", "lives", "", "seems seems"}},
    {{"cats have 9..", "Then there are 5 small holes after the number 9.", one_space,
      "The letters are - E, S, V, E, Y, D, L, I, T, S"},
     "cats have 9 ",
     {"lives", "LIVES", "Lives"},
     {"LiVES", "seems"}},
    {{"egyptians believed mummies could be warded off by black..",
      "Then there are 4 small holes after the word BLACK.", one_space,
      "The letters are - S, E, L, H, A, J, T, L, C, B"},
     "eqyptians believed mummies could be warded off by ",
     {"cats", "CATS", "Cats"},
     {"black cats", "cATS"}},
    {{"what goes up must come..", "Then there are 4 small holes after the word COME.", one_space,
      "The letters are - F, A, W, P, L, O, L, N, U, D"},
     "what goes up must come ",
     {"down", "DOWN", "Down"},
     {"dOwn", "up"}},
    {{"peter piper picked a patch of pickled..",
      "Then there are 4 small holes after the word PICKLED.", one_space,
      "The letters are - P, L, U, P, E, R, S, P, E, M"},
     "peter piper picked a patch of pickled ",
     {"peppers", "PEPPERS", "Peppers"},
     {"pickled", "PePPERS"}},
};

// Builds rows 1 to 7: the heading, four wall lines, the question, and the prompt with the answer.
// What the scene prints in reply therefore starts in row 8.
Lines puzzle_screen(const Variant& variant, const std::string& typed) {
  Lines lines{"The wall reads:"};
  lines.insert(lines.end(), variant.wall.begin(), variant.wall.end());
  lines.push_back("How would you like to arrange the letters in the slots?");
  std::string last = variant.prompt + typed;
  last.erase(last.find_last_not_of(' ') + 1);  // rows are read without their trailing blanks
  lines.push_back(last);
  return lines;
}

// Each variant's three spellings open the door (blanks around the word are dropped); any other
// answer fires the spear without a pause.
TEST(WallPuzzle, TheRightWordOpensTheDoorAndAnyOtherKills) {
  for (int v = 1; v <= 5; ++v) {
    const Variant& variant = variants[v - 1];
    for (bool opens : {true, false}) {
      for (const std::string& word : opens ? variant.accepted : variant.refused) {
        // Only right words get blanks around them, which proves that the comparison drops them
        // while the echo on the screen keeps them.
        const std::string typed = opens ? "  " + word + "  " : word;
        RoomStage stage;
        // Room 20 is the locked door room, where the Enter after the pause must lead.
        stage.state().room = 20;
        stage.draws({draw(v, 1, 5)});
        stage.type({typed});
        const Scene next = stage.play(wall_puzzle, {});
        EXPECT_TRUE(stage.shows(1, puzzle_screen(variant, typed))) << typed;
        EXPECT_EQ(stage.colour(1, 1), Colour::light_magenta);
        EXPECT_EQ(stage.state().door_unlocked, opens) << typed;
        if (opens) {
          EXPECT_EQ(next, Scene(pause_then_room)) << typed;
          EXPECT_TRUE(stage.shows(8, {"The door swings open", "Press Enter."})) << typed;
          // Skips the prompt and the two typed blanks to reach the first letter. "cats have 9 "
          // has 12 characters, so the word starts in column 15.
          EXPECT_EQ(stage.colour(7, static_cast<int>(variant.prompt.size()) + 3),
                    Colour::light_magenta);  // echo
          EXPECT_EQ(stage.colour(8, 1), Colour::light_cyan);
          EXPECT_EQ(stage.play(pause_then_room, {""}), Scene(enter_room)) << typed;
          EXPECT_EQ(stage.trace().back(), Scene(locked_door_room)) << typed;
        } else {
          // No pause comes between the spear and the death scene, and the room stays 20.
          EXPECT_EQ(next, Scene(death_scene)) << typed;
          EXPECT_TRUE(
              stage.shows(8, {"A hole opens in the wall under the ledge and a spear flies out",
                              "soaring into your body and piercing your heart.", ""}))
              << typed;
          EXPECT_EQ(stage.colour(8, 1), Colour::red);
          EXPECT_EQ(stage.state().room, 20);
        }
      }
    }
  }
}

TEST(WallPuzzle, ACommaIsRefusedAndThePromptComesBack) {
  RoomStage stage;
  // A single draw serves both prompts: refusing the comma repeats the question without choosing a
  // new wording.
  stage.draws({draw(2, 1, 5)});
  stage.play(wall_puzzle, {"li,ves", "lives"});
  EXPECT_TRUE(stage.shows(
      7, {"cats have 9 li,ves", "Redo from start", "cats have 9 lives", "The door swings open"}));
  EXPECT_TRUE(stage.state().door_unlocked);
}

TEST(WallPuzzle, EachEntryDrawsTheVariantAfresh) {
  RoomStage stage;
  // Draws on both sides of a boundary between fifths: 0.1999 times 5 is just below 1 and gives
  // wording 1, while 0.2 gives 2. 0.9999 still gives 5, the last.
  stage.draws({0.0, 0.1999, 0.2, 0.9999});
  for (int expected : {1, 1, 2, 5}) {
    // An empty answer is wrong, so each round ends at the death scene, which is named as the stop
    // and leaves the puzzle on the screen.
    stage.type({""});
    stage.run(wall_puzzle, death_scene);
    EXPECT_EQ(stage.row(2), variants[expected - 1].wall[0]);
  }
}

}  // namespace
}  // namespace mudfangs
