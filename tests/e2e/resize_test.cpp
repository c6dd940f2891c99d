// Resizing the window: the game screen is drawn afresh from the model, or the size message stands
// until the window is large enough again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"

namespace mudfangs::e2e {
namespace {

// The emulator shows these rows and nothing else, the cursor on the row after them.
::testing::AssertionResult shows_only(const Emulator& screen,
                                      const std::vector<std::string>& rows) {
  for (int r = 1; r <= screen.window().rows; ++r) {
    const auto index = static_cast<std::size_t>(r - 1);
    const std::string expected = index < rows.size() ? rows[index] : "";
    if (screen.row(r) != expected) {
      return ::testing::AssertionFailure()
             << "row " << r << " shows \"" << screen.row(r) << "\", not \"" << expected << "\"\n"
             << screen.dump();
    }
  }
  if (screen.cursor() != std::pair{static_cast<int>(rows.size()) + 1, 1}) {
    return ::testing::AssertionFailure()
           << "the cursor is at " << screen.cursor().first << "," << screen.cursor().second << "\n"
           << screen.dump();
  }
  return ::testing::AssertionSuccess();
}

const std::string ask = "Please make it larger.";

TEST(Resizing, EveryNewSizeRedrawsTheModelWithTheTypedLineAndScrollsOnlyRowsOneTo24) {
  PtySession game;
  game.type("2");  // typed, not yet entered
  ASSERT_TRUE(wait_for_model(game, model_of("2")));
  // Each window size, one after the other; the help screen scrolls after the first two.
  const Window windows[] = {{40, 120}, {30, 100}, {25, 80}, {26, 81}};
  const std::string keys[] = {"", "\r", "\r", "2\r"};
  std::string typed = "2";
  for (std::size_t i = 0; i < std::size(windows); ++i) {
    game.resize(windows[i]);
    ASSERT_TRUE(wait_for_model(game, model_of(typed))) << windows[i].cols << "x" << windows[i].rows;
    typed += keys[i];
    game.type(keys[i]);
    ASSERT_TRUE(wait_for_model(game, model_of(typed)))
        << "after " << windows[i].cols << "x" << windows[i].rows;
  }
}

TEST(Resizing, TooSmallShowsTheMessageAloneAndLargeEnoughTheGameAgainWithoutEnter) {
  PtySession game;
  game.type("2");
  ASSERT_TRUE(wait_for_model(game, model_of("2")));

  game.resize({15, 50});
  ASSERT_TRUE(game.wait_for_text(ask)) << game.screen().dump();
  EXPECT_TRUE(shows_only(game.screen(), {"The game needs at least 80 columns by 25 rows;",
                                         "this window has 50 by 15.", ask}));
  // Narrower still: the message is broken again to fit, and nothing typed meanwhile is lost.
  game.resize({24, 30});
  ASSERT_TRUE(game.wait_for_text("30 by 24.")) << game.screen().dump();
  EXPECT_TRUE(shows_only(game.screen(), {"The game needs at least 80", "columns by 25 rows; this",
                                         "window has 30 by 24.", ask}));
  game.type("\r");

  game.resize({25, 80});
  ASSERT_TRUE(wait_for_model(game, model_of("2\r")));  // the Enter typed under the message, once
  game.type("\r");
  EXPECT_TRUE(wait_for_model(game, model_of("2\r\r")));
}

TEST(Resizing, AtEightyByTwentyFourTheMessageFitsAndTheTitleComesOnceTheWindowIsLargeEnough) {
  PtySession game({.window = {24, 80}});
  ASSERT_TRUE(game.wait_for_text(ask)) << game.screen().dump();
  EXPECT_TRUE(shows_only(
      game.screen(),
      {"The game needs at least 80 columns by 25 rows; this window has 80 by 24.", ask}));
  game.resize({25, 80});
  ASSERT_TRUE(wait_for_model(game, model_of("")));
  game.type("3\r");
  expect_clean_end(game);
}

TEST(Resizing, AWindowResizedWhileTheGameWasSuspendedIsFittedOnFg) {
  PtySession game({.shell = Shell::job_control});
  game.type("2");
  ASSERT_TRUE(wait_for_model(game, model_of("2")));
  game.type("\x1a");
  ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
  game.resize({15, 50});  // told to the shell, not to the stopped game
  game.type("fg\r");
  ASSERT_TRUE(game.wait_for_text("this window has 50 by 15.")) << game.screen().dump();
  game.resize({25, 80});
  ASSERT_TRUE(wait_for_model(game, model_of("2")));
}

}  // namespace
}  // namespace mudfangs::e2e
