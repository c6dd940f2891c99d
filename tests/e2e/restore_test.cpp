// However the game ends, the player's terminal is handed back as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <string>

#include "e2e/hand_back.hpp"
#include "e2e/model.hpp"
#include "e2e/play.hpp"

namespace mudfangs::e2e {
namespace {

struct WayOut {
  const char* name;
  const char* keys_before;  // typed, and shown, before the game is left
  std::function<void(PtySession&)> leave;
  int exit_code;  // or, for a signal,
  int signal_number;
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

void type(PtySession& game, const char* keys) {
  game.type(keys);
}

class LeavingTheGame : public ::testing::TestWithParam<WayOut> {};

TEST_P(LeavingTheGame, RestoresTheTerminalWithTheConventionalStatus) {
  const WayOut& way = GetParam();
  PtySession game;
  game.type(way.keys_before);
  ASSERT_TRUE(wait_for_model(game, model_after(way.keys_before).screen));
  way.leave(game);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << "the game did not end\n" << game.screen().dump();
  if (way.signal_number != 0) {
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == way.signal_number)
        << describe_status(*status);
  } else {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == way.exit_code)
        << describe_status(*status);
  }
  expect_terminal_handed_back(game);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheGame,
    ::testing::Values(
        WayOut{"menu_choice_3", "", [](PtySession& g) { type(g, "3\r"); }, 0, 0},
        WayOut{"ctrl_d_at_the_menu", "", [](PtySession& g) { type(g, "\x04"); }, 0, 0},
        WayOut{"ctrl_d_at_the_help_pause", "2\r", [](PtySession& g) { type(g, "\x04"); }, 0, 0},
        WayOut{"ctrl_c_at_the_menu", "", [](PtySession& g) { type(g, "\x03"); }, 0, SIGINT},
        WayOut{"ctrl_c_at_the_contact_pause", "4\r", [](PtySession& g) { type(g, "\x03"); }, 0,
               SIGINT},
        WayOut{"ctrl_backslash", "", [](PtySession& g) { type(g, "\x1c"); }, 0, SIGQUIT},
        WayOut{"sigterm", "", [](PtySession& g) { g.send_signal(SIGTERM); }, 0, SIGTERM},
        WayOut{"sighup_after_the_help_scrolled", "2\r",
               [](PtySession& g) { g.send_signal(SIGHUP); }, 0, SIGHUP},
        // Every other signal that ends a program by default hands the terminal back first.
        WayOut{"sigusr1", "", [](PtySession& g) { g.send_signal(SIGUSR1); }, 0, SIGUSR1},
        WayOut{"sigusr2_at_the_help_pause", "2\r", [](PtySession& g) { g.send_signal(SIGUSR2); }, 0,
               SIGUSR2},
        WayOut{"sigalrm", "", [](PtySession& g) { g.send_signal(SIGALRM); }, 0, SIGALRM},
        WayOut{"sigabrt", "", [](PtySession& g) { g.send_signal(SIGABRT); }, 0, SIGABRT},
        WayOut{"sigsegv", "", [](PtySession& g) { g.send_signal(SIGSEGV); }, 0, SIGSEGV},
        WayOut{"sigbus", "", [](PtySession& g) { g.send_signal(SIGBUS); }, 0, SIGBUS},
        WayOut{"sigxcpu", "", [](PtySession& g) { g.send_signal(SIGXCPU); }, 0, SIGXCPU},
        WayOut{"sigvtalrm", "", [](PtySession& g) { g.send_signal(SIGVTALRM); }, 0, SIGVTALRM},
        WayOut{"sigrtmin_plus_3", "", [](PtySession& g) { g.send_signal(SIGRTMIN + 3); }, 0,
               SIGRTMIN + 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LeavingTheGame, TheFarewellAfterALostBattleRestoresTheTerminal) {
  PtySession game;
  ASSERT_TRUE(walk_into_a_battle(game) && lose_the_battle(game)) << game.screen().dump();
  game.type("n\r");
  expect_clean_end(game);
}

TEST(LeavingTheGame, CtrlCDuringTheSizeMessageLeavesTheCursorBelowIt) {
  PtySession game({.window = {20, 70}});
  ASSERT_TRUE(game.wait_for_text("Please make it larger."));
  game.type("\x03");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << describe_status(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  EXPECT_EQ(game.screen().row(3), "Please make it larger.");
  EXPECT_EQ(game.screen().cursor(), (std::pair{4, 1})) << game.screen().dump();
}

TEST(LeavingTheGame, ClosingTheTerminalEndsTheGameByItsHangUp) {
  PtySession game;
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  game.hang_up();
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << "still running with its terminal gone";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << describe_status(*status);
}

// A second signal while the first one's handler is handing the terminal back waits for it: the
// game dies of the first, and its modes are back.
TEST(LeavingTheGame, ASecondSignalDuringTheHandBackLetsItFinish) {
  PtySession game(with_fault("second-signal"));
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  game.send_signal(SIGINT);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << describe_status(*status);
  expect_terminal_handed_back(game);
}

// A signal while the end of the game waits for its output to drain still finds the modes to put
// back.
TEST(LeavingTheGame, ASignalWhileTheLastOutputDrainsStillHandsTheModesBack) {
  PtySession game(with_fault("signal-in-drain"));
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  game.type("3\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << describe_status(*status);
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

// A fatal signal the moment the raw mode is in force, before the game could mark it so: at the
// start, and again once fg has brought a suspended game back.
TEST(LeavingTheGame, ASignalAsTheRawModeIsSetStillHandsTheModesBack) {
  struct Moment {
    const char* fault;
    int signal_number;
  };
  for (const Moment& moment :
       {Moment{"signal-at-raw", SIGTERM}, Moment{"signal-at-raw-again", SIGINT}}) {
    SCOPED_TRACE(moment.fault);
    PtySession game(with_fault(moment.fault, Shell::job_control));
    if (moment.signal_number == SIGINT) {
      ASSERT_TRUE(wait_for_model(game, model_after("").screen));
      game.type("\x1a");
      ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
      game.type("fg\r");
    }
    const std::optional<int> status = game.wait_exit();
    ASSERT_TRUE(status) << game.screen().dump();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == moment.signal_number)
        << describe_status(*status);
    EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  }
}

// A signal the game catches only once it first waits for input, sent as the raw mode is set
// before the first screen: it waits for its handler, which hands the terminal back.
TEST(LeavingTheGame, ASignalCaughtLaterStillHandsTheModesBackWhenSentAtTheStart) {
  PtySession game(with_fault("usr1-at-raw"));
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << game.screen().dump();
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGUSR1) << describe_status(*status);
  expect_terminal_handed_back(game);
}

// Ctrl-Z between the wait that saw a key and the read of it, which the terminal empties: fg
// brings the game back raw and redrawn, not asleep in a read on a line-mode terminal.
TEST(Suspending, CtrlZRightAfterAKeyStillBringsTheGameBackRawAndRedrawn) {
  PtySession game(with_fault("stop-after-wait", Shell::job_control));
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  game.type("2");  // emptied from the input by the stop
  ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  game.type("fg\r");
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  EXPECT_FALSE(game.settings_now().c_lflag & (ICANON | ECHO));
  game.type("2\r");
  ASSERT_TRUE(wait_for_model(game, model_after("2\r").screen));
  game.type("\r3\r");
  expect_clean_end(game);
}

TEST(Suspending, CtrlZHandsTheTerminalBackAndFgRedrawsTheGame) {
  PtySession game({.shell = Shell::job_control});
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  game.type("\x1a");
  ASSERT_TRUE(game.wait_for_text("[stopped]")) << game.screen().dump();
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  EXPECT_EQ(game.screen().row(15), "[stopped]");  // the shell writes below the game's last row

  game.type("fg\r");
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  EXPECT_FALSE(game.settings_now().c_lflag & (ICANON | ECHO));  // raw again

  game.type("3\r");
  expect_clean_end(game);
}

}  // namespace
}  // namespace mudfangs::e2e
