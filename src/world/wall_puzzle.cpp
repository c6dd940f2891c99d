/*
 * Runs the word lock on a door: draws one of five puzzles, prints its clue and reads a single
 * answer. A matching word unlocks the door and goes to the pause and back to the room; any other
 * goes to the death scene, with no second try. Each call draws afresh, so the puzzle can change
 * between visits.
 */
#include "world/wall_puzzle.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "combat/death_scene.hpp"
#include "flow/way_back.hpp"
#include "game/draws.hpp"

namespace mudfangs {
namespace {

struct Puzzle {
  std::string_view phrase;
  std::string_view holes;
  std::string_view cubes;
  std::string_view letters;
  std::string_view prompt;
  std::array<std::string_view, 3> answers;  // lower case, upper case, capitalised
};

// Four puzzles share this line; the first has its own, with two spaces between the sentences.
constexpr std::string_view cubes = "Below on a small ledge are 10 cubes. On each face is a letter.";

constexpr std::array<Puzzle, 5> puzzles{{
    {"nothing is what it..",
     "Then there are 5 small holes after the word IT.",
     "Below on a small ledge are 10 cubes.  On each face is a letter.",
     "The letters are - L, E, X, M, S, E, S, E, D, F",
     "nothing is what it ",
     {"seems", "SEEMS", "Seems"}},
    {"cats have 9..",
     "Then there are 5 small holes after the number 9.",
     cubes,
     "The letters are - E, S, V, E, Y, D, L, I, T, S",
     "cats have 9 ",
     {"lives", "LIVES", "Lives"}},
    {"egyptians believed mummies could be warded off by black..",
     "Then there are 4 small holes after the word BLACK.",
     cubes,
     "The letters are - S, E, L, H, A, J, T, L, C, B",
     "eqyptians believed mummies could be warded off by ",
     {"cats", "CATS", "Cats"}},
    {"what goes up must come..",
     "Then there are 4 small holes after the word COME.",
     cubes,
     "The letters are - F, A, W, P, L, O, L, N, U, D",
     "what goes up must come ",
     {"down", "DOWN", "Down"}},
    {"peter piper picked a patch of pickled..",
     "Then there are 4 small holes after the word PICKLED.",
     cubes,
     "The letters are - P, L, U, P, E, R, S, P, E, M",
     "peter piper picked a patch of pickled ",
     {"peppers", "PEPPERS", "Peppers"}},
}};

}  // namespace

// The draw becomes an index by taking away 1, so its range has to grow with the table: a sixth
// puzzle without a high of 6 would not compile.
static_assert(puzzle_draw.low == 1 && puzzle_draw.high == static_cast<int>(puzzles.size()));

Scene wall_puzzle(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const int variant = draw(console, puzzle_draw);
  // Draws 1 to 5 become indexes 0 to 4; a draw of 3 gives the puzzle about mummies.
  const Puzzle& puzzle = puzzles[static_cast<std::size_t>(variant - 1)];

  console.set_color(Colour::light_magenta);
  console.clear_screen();
  console.print_lines({"The wall reads:", puzzle.phrase, puzzle.holes, puzzle.cubes, puzzle.letters,
                       "How would you like to arrange the letters in the slots?"});
  const std::string answer = console.read_text(puzzle.prompt);

  // The answer is compared exactly with the three spellings, so a mixed one such as sEEMS matches
  // none of them.
  if (std::find(puzzle.answers.begin(), puzzle.answers.end(), answer) != puzzle.answers.end()) {
    console.set_color(Colour::light_cyan);
    console.print_line("The door swings open");
    state.door_unlocked = true;
    return pause_then_room;
  }
  console.set_color(Colour::red);
  console.print_lines({"A hole opens in the wall under the ledge and a spear flies out",
                       "soaring into your body and piercing your heart."});
  return death_scene;
}

}  // namespace mudfangs
