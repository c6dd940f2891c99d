// The dungeon and a battle in the real terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "e2e/model.hpp"
#include "e2e/play.hpp"

namespace mudfangs::e2e {
namespace {

TEST(Rooms, TheCellAndItsPromptAgreeWithTheModel) {
  PtySession game;
  game.type(into_the_cell);
  ASSERT_TRUE(wait_for_model(game, model_after(into_the_cell).screen));
  EXPECT_EQ(game.screen().foreground(1, 1), 15);  // white
  // The row is taken from the cursor, as the room's lines above decide it. The prompt is a
  // question mark and a blank, so the answer starts in column 3 while row() shows the question
  // mark alone.
  const auto [row, col] = game.screen().cursor();
  EXPECT_EQ(game.screen().row(row), "?");
  EXPECT_EQ(col, 3);
  // The help under the room's lines, scrolled, and the room again after it.
  game.type("h\r");
  // model_after is given every key since the start, not just the last ones typed.
  ASSERT_TRUE(wait_for_model(game, model_after(into_the_cell + "h\r").screen));
  game.type("\r");
  EXPECT_TRUE(wait_for_model(game, model_after(into_the_cell + "h\r\r").screen));
}

TEST(Rooms, TheEquipQuestionAgreesWithTheModel) {
  PtySession game;
  const std::string keys = into_the_open_cell + "i\r";
  game.type(keys);
  ASSERT_TRUE(wait_for_model(game, model_after(keys).screen));
  game.type("9\r");
  EXPECT_TRUE(wait_for_model(game, model_after(keys + "9\r").screen));
}

TEST(Battle, TheQuestionFillsRowOneAndTheReplyIsEchoedOnTheNext) {
  PtySession game;
  ASSERT_TRUE(walk_into_a_battle(game)) << game.screen().dump();
  const Emulator& screen = game.screen();
  // 78 characters and the "? " after them fill all 80 columns, so the cursor is already at row 2,
  // column 1 before a reply is typed. The colour check stops at 79, the question mark's column.
  EXPECT_EQ(battle_question.size(), 78U);
  EXPECT_EQ(screen.row(1), battle_question + "?");
  for (int col = 1; col <= 79; ++col) EXPECT_EQ(screen.foreground(1, col), 4) << col;  // blue
  EXPECT_EQ(screen.cursor(), (std::pair{2, 1}));

  game.type("xy");
  ASSERT_TRUE(game.wait_for([&] { return screen.row(2) == "xy"; }));
  EXPECT_EQ(screen.foreground(2, 1), 4);
  // Backspace takes back what was typed and no more: the "? " above stays.
  game.type("\x7f\x7f\x7f");
  ASSERT_TRUE(game.wait_for([&] { return screen.row(2).empty(); }));
  EXPECT_EQ(screen.row(1), battle_question + "?");
  EXPECT_EQ(screen.cursor(), (std::pair{2, 1}));

  // A reply of q leads back to the opening screen, the one the model shows before any key.
  game.type("q\r");
  EXPECT_TRUE(wait_for_model(game, model_after("").screen));
}

TEST(Battle, ALostBattleAsksToPlayAgainAndNoSaysFarewell) {
  PtySession game;
  ASSERT_TRUE(walk_into_a_battle(game)) << game.screen().dump();
  ASSERT_TRUE(lose_the_battle(game)) << game.screen().dump();
  game.type("n\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << game.screen().dump();
  // WEXITSTATUS means something only for a normal exit, so WIFEXITED is tested first.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_NE(game.screen().text().find("Shopkeeper:"), std::string::npos) << game.screen().dump();
}

}  // namespace
}  // namespace mudfangs::e2e
