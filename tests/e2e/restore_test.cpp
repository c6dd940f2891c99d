// However the game ends, the player's terminal is handed back as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <string>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"
#include "e2e/play.hpp"
#include "e2e/pty_game.hpp"

namespace mudfangs::e2e {
namespace {

struct WayOut {
  const char* name;
  const char* keys_before;  // typed, and shown, before the game is left
  std::function<void(PtyGame&)> leave;
  int exit_code;  // or, for a signal,
  int signal_number;
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

void type(PtyGame& game, const char* keys) {
  game.type(keys);
}

class LeavingTheGame : public ::testing::TestWithParam<WayOut> {};

TEST_P(LeavingTheGame, RestoresTheTerminalWithTheConventionalStatus) {
  const WayOut& way = GetParam();
  PtyGame game;
  game.type(way.keys_before);
  ASSERT_TRUE(game.wait_for_model(model_after(way.keys_before).screen));
  way.leave(game);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << "the game did not end\n" << game.screen().dump();
  if (way.signal_number != 0) {
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == way.signal_number)
        << describe(*status);
  } else {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == way.exit_code) << describe(*status);
  }
  expect_terminal_handed_back(game);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheGame,
    ::testing::Values(
        WayOut{"menu_choice_3", "", [](PtyGame& g) { type(g, "3\r"); }, 0, 0},
        WayOut{"ctrl_d_at_the_menu", "", [](PtyGame& g) { type(g, "\x04"); }, 0, 0},
        WayOut{"ctrl_d_at_the_help_pause", "2\r", [](PtyGame& g) { type(g, "\x04"); }, 0, 0},
        WayOut{"ctrl_c_at_the_menu", "", [](PtyGame& g) { type(g, "\x03"); }, 0, SIGINT},
        WayOut{"ctrl_c_at_the_contact_pause", "4\r", [](PtyGame& g) { type(g, "\x03"); }, 0,
               SIGINT},
        WayOut{"ctrl_backslash", "", [](PtyGame& g) { type(g, "\x1c"); }, 0, SIGQUIT},
        WayOut{"sigterm", "", [](PtyGame& g) { g.send_signal(SIGTERM); }, 0, SIGTERM},
        WayOut{"sighup_after_the_help_scrolled", "2\r", [](PtyGame& g) { g.send_signal(SIGHUP); },
               0, SIGHUP},
        // Every other signal that ends a program by default hands the terminal back first.
        WayOut{"sigusr1", "", [](PtyGame& g) { g.send_signal(SIGUSR1); }, 0, SIGUSR1},
        WayOut{"sigusr2_at_the_help_pause", "2\r", [](PtyGame& g) { g.send_signal(SIGUSR2); }, 0,
               SIGUSR2},
        WayOut{"sigalrm", "", [](PtyGame& g) { g.send_signal(SIGALRM); }, 0, SIGALRM},
        WayOut{"sigabrt", "", [](PtyGame& g) { g.send_signal(SIGABRT); }, 0, SIGABRT},
        WayOut{"sigsegv", "", [](PtyGame& g) { g.send_signal(SIGSEGV); }, 0, SIGSEGV},
        WayOut{"sigbus", "", [](PtyGame& g) { g.send_signal(SIGBUS); }, 0, SIGBUS},
        WayOut{"sigxcpu", "", [](PtyGame& g) { g.send_signal(SIGXCPU); }, 0, SIGXCPU},
        WayOut{"sigvtalrm", "", [](PtyGame& g) { g.send_signal(SIGVTALRM); }, 0, SIGVTALRM},
        WayOut{"sigrtmin_plus_3", "", [](PtyGame& g) { g.send_signal(SIGRTMIN + 3); }, 0,
               SIGRTMIN + 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LeavingTheGame, TheFarewellAfterALostBattleRestoresTheTerminal) {
  PtyGame game;
  ASSERT_TRUE(walk_into_a_battle(game) && lose_the_battle(game)) << game.screen().dump();
  game.type("n\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  expect_terminal_handed_back(game);
}

TEST(LeavingTheGame, CtrlCDuringTheSizeMessageLeavesTheCursorBelowIt) {
  PtyGame game({20, 70});
  ASSERT_TRUE(game.wait_for_text("Please make it larger."));
  game.type("\x03");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << describe(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  EXPECT_EQ(game.screen().row(3), "Please make it larger.");
  EXPECT_EQ(game.screen().cursor(), (std::pair{4, 1})) << game.screen().dump();
}

TEST(LeavingTheGame, ClosingTheTerminalEndsTheGameByItsHangUp) {
  PtyGame game;
  ASSERT_TRUE(game.wait_for_model(model_after("").screen));
  game.hang_up();
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << "still running with its terminal gone";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << describe(*status);
}

TEST(Suspending, CtrlZHandsTheTerminalBackAndFgRedrawsTheGame) {
  PtyGame game({}, Launch::job_shell);
  ASSERT_TRUE(game.wait_for_model(model_after("").screen));
  game.type("\x1a");
  ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  EXPECT_EQ(game.screen().row(15), "[stopped]");  // the shell writes below the game's last row

  game.type("fg\r");
  ASSERT_TRUE(game.wait_for_model(model_after("").screen));
  EXPECT_FALSE(game.settings_now().c_lflag & (ICANON | ECHO));  // raw again

  game.type("3\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  expect_terminal_handed_back(game);
}

}  // namespace
}  // namespace mudfangs::e2e
