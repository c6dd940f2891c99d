// The command line, the plain mode, the seed and NO_COLOR, through the real executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "e2e/model.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "platform/options.hpp"
#include "support/byte_keyboard.hpp"
#include "support/files.hpp"

namespace mudfangs::e2e {
namespace {

using harness::Launch;
using harness::PipedResult;

// The game on pipes, with its standard error kept apart.
PipedResult run_game(const std::vector<std::string>& args,
                     const std::optional<std::string>& input) {
  // Tests can so demand an empty error stream while comparing the output in full. Passing no input
  // is not a fault: the game is then expected to reach its first prompt and end there.
  return harness::run_piped({.args = args, .stderr_apart = true}, {.input = input});
}

// An empty status, which the tests report as still running, counts as a failure, and so does an
// end by a signal. A plain int from waitpid converts to the optional, so both kinds of caller fit.
bool exited_with(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// ---------------------------------------------------------------------------------------------
// Options

struct CommandLine {
  // Becomes part of the GoogleTest name, so it must be unique in the table and hold letters,
  // digits and underscores only: the lone dash is named dash_alone_is_an_operand.
  const char* name;
  std::vector<std::string> args;
  std::string out;  // the whole of standard output, or its last line when out_tail is set
  // Compared whole in each row, even where out_tail relaxes the check of the output, so an empty
  // string demands silence on standard error.
  std::string err;
  int status;
  bool out_tail = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandLine; without it a failing row is shown as raw bytes.
void PrintTo(const CommandLine& line, std::ostream* out) {
  *out << line.name;
}

std::string fault(const std::string& text) {
  return "mudfangs: " + text + "\nTry 'mudfangs --help' for more information.\n";
}

const std::string version = std::string("mudfangs ") + MUDFANGS_VERSION + "\n";
const std::string title_prompt = "Which do you choose? \n";  // the input ends there

class CommandLines : public ::testing::TestWithParam<CommandLine> {};

TEST_P(CommandLines, GiveTheirOutputErrorAndStatus) {
  const CommandLine& line = GetParam();
  const PipedResult ran = run_game(line.args, std::nullopt);
  // Stops here when there is no status, because the next check dereferences it for its message.
  // That message shows the raw wait status, not the exit code: an exit with 2 reads as 512.
  ASSERT_TRUE(ran.status) << "still running";
  EXPECT_TRUE(exited_with(ran.status, line.status)) << *ran.status;
  if (line.out_tail) {
    // The leading line end makes sure that the prompt stands on a line of its own and is not just
    // the tail of a longer one.
    EXPECT_TRUE(ran.output.ends_with("\n" + line.out)) << ran.output;
  } else {
    EXPECT_EQ(ran.output, line.out);
  }
  EXPECT_EQ(ran.errors, line.err);
}

// The rows pin down precedence as well as wording. --s fits both --seed and --screen and is
// refused, while --he fits one option. A fault is reported even after --help and ahead of an
// earlier operand. --seed takes the next argument whatever it looks like, so -h becomes a bad
// seed. 4294967295 is 2^32 - 1, the last seed accepted; 4294967296 is one too many, and the row of
// nines would not fit in 64 bits either, so a conversion that wraps round would be caught.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLines,
    ::testing::Values(
        CommandLine{"help", {"--help"}, usage_text(), "", 0},
        CommandLine{"h", {"-h"}, usage_text(), "", 0},
        CommandLine{"help_abbreviated", {"--he"}, usage_text(), "", 0},
        CommandLine{"help_wins_over_version", {"-V", "-h"}, usage_text(), "", 0},
        CommandLine{"clustered", {"-Vh"}, usage_text(), "", 0},
        CommandLine{"version", {"--version"}, version, "", 0},
        CommandLine{"V", {"-V"}, version, "", 0},
        CommandLine{"version_after_a_seed", {"--seed", "7", "--plain", "-V"}, version, "", 0},
        CommandLine{"seed_zero", {"--seed", "0"}, title_prompt, "", 0, true},
        CommandLine{"seed_largest", {"--seed=4294967295"}, title_prompt, "", 0, true},
        CommandLine{"seed_leading_zeros", {"--seed", "007", "--plain"}, title_prompt, "", 0, true},
        CommandLine{"no_option", {}, title_prompt, "", 0, true},
        CommandLine{"screen_then_plain", {"--screen", "--plain"}, title_prompt, "", 0, true},
        CommandLine{"unknown_long", {"--colour"}, "", fault("unrecognized option '--colour'"), 2},
        CommandLine{"unknown_short", {"-x"}, "", fault("invalid option -- 'x'"), 2},
        CommandLine{
            "unknown_in_a_cluster", {"--plain", "-hx"}, "", fault("invalid option -- 'x'"), 2},
        CommandLine{"ambiguous", {"--s"}, "", fault("option '--s' is ambiguous"), 2},
        CommandLine{"argument_not_taken",
                    {"--plain=yes"},
                    "",
                    fault("option '--plain' doesn't allow an argument"),
                    2},
        CommandLine{
            "seed_missing", {"--seed"}, "", fault("option '--seed' requires an argument"), 2},
        CommandLine{"seed_empty",
                    {"--seed="},
                    "",
                    fault("invalid seed '': a whole number from 0 to 4294967295 is expected"),
                    2},
        CommandLine{"seed_negative",
                    {"--seed", "-1"},
                    "",
                    fault("invalid seed '-1': a whole number from 0 to 4294967295 is expected"),
                    2},
        CommandLine{"seed_too_large",
                    {"--seed", "4294967296"},
                    "",
                    fault("invalid seed '4294967296': a whole number from 0 to 4294967295 is "
                          "expected"),
                    2},
        CommandLine{"seed_far_too_large",
                    {"--seed", "99999999999999999999999"},
                    "",
                    fault("invalid seed '99999999999999999999999': a whole number from 0 to "
                          "4294967295 is expected"),
                    2},
        CommandLine{"seed_not_a_number",
                    {"--seed", "12x"},
                    "",
                    fault("invalid seed '12x': a whole number from 0 to 4294967295 is expected"),
                    2},
        CommandLine{"seed_signed",
                    {"--seed", "+5"},
                    "",
                    fault("invalid seed '+5': a whole number from 0 to 4294967295 is expected"),
                    2},
        CommandLine{"operand", {"play"}, "", fault("unexpected argument 'play'"), 2},
        CommandLine{"operand_after_options",
                    {"--plain", "play", "--seed", "1"},
                    "",
                    fault("unexpected argument 'play'"),
                    2},
        CommandLine{"double_dash_ends_options",
                    {"--", "--help"},
                    "",
                    fault("unexpected argument '--help'"),
                    2},
        CommandLine{"abbreviation_named_in_full",
                    {"--pl=yes"},
                    "",
                    fault("option '--plain' doesn't allow an argument"),
                    2},
        CommandLine{"seed_takes_what_follows",
                    {"--seed", "-h"},
                    "",
                    fault("invalid seed '-h': a whole number from 0 to 4294967295 is expected"),
                    2},
        CommandLine{"dash_alone_is_an_operand", {"-"}, "", fault("unexpected argument '-'"), 2},
        CommandLine{"fault_before_an_earlier_operand",
                    {"play", "--colour"},
                    "",
                    fault("unrecognized option '--colour'"),
                    2},
        CommandLine{"fault_after_help",
                    {"--help", "--colour"},
                    "",
                    fault("unrecognized option '--colour'"),
                    2}),
    [](const auto& test) { return std::string(test.param.name); });

// What was asked for, to an output that takes none of it: status 1 and one line saying why.
TEST(CommandLines, HelpAndVersionToAFailingOutputSayWhyWithStatusOne) {
  struct Output {
    void (*hand_over)();
    int error;
  };
  // Two ways for a write to fail: /dev/full opens normally but answers each write with ENOSPC, and
  // a closed descriptor gives EBADF. Lambdas without captures convert to the plain function
  // pointer, which runs in the child.
  const Output outputs[] = {{[] {
                               const int full = open("/dev/full", O_WRONLY);
                               dup2(full, STDOUT_FILENO);
                               close(full);
                             },
                             ENOSPC},
                            {[] { close(STDOUT_FILENO); }, EBADF}};
  for (const Output& output : outputs) {
    for (const char* option : {"--help", "--version"}) {
      const PipedResult ran = harness::run_piped(
          {.args = {option}, .stderr_apart = true, .in_child = output.hand_over}, {});
      EXPECT_TRUE(exited_with(ran.status, 1)) << option << " " << output.error;
      EXPECT_EQ(ran.errors, std::string("mudfangs: cannot write standard output: ") +
                                std::strerror(output.error) + "\n");
    }
  }
}

TEST(UsageError, LeavesTheTerminalUntouched) {
  PtySession game({.args = {"--colour"}});
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(exited_with(status, 2));
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  const Emulator& screen = game.screen();
  EXPECT_EQ(screen.row(1), "mudfangs: unrecognized option '--colour'");
  EXPECT_EQ(screen.row(2), "Try 'mudfangs --help' for more information.");
  EXPECT_EQ(screen.cursor(), (std::pair{3, 1}));
  EXPECT_EQ(screen.foreground(1, 1), -1);
}

// ---------------------------------------------------------------------------------------------
// The won game, replayed from its seed

using test::read_file;
using test::WonGame;

const std::string data = MUDFANGS_E2E_DATA;

WonGame won_game() {
  return test::read_won_game(data + "/won_game.txt");
}

PipedResult run_seeded(std::uint32_t seed, const std::string& lines) {
  // No --plain is passed: with its output on a pipe the game has to choose plain lines by itself,
  // which the search for control bytes below bears out.
  return run_game({"--seed", std::to_string(seed)}, lines);
}

TEST(PlainTranscript, TheWonGameUnderItsSeedWritesTheGoldenTranscript) {
  const WonGame game = won_game();
  ASSERT_FALSE(game.lines.empty()) << "no won game in " << data;
  const PipedResult ran = run_seeded(game.seed, game.lines);
  EXPECT_TRUE(exited_with(ran.status, 0));
  EXPECT_EQ(ran.errors, "");
  // On a mismatch: scripts/update-transcript writes it anew, to be read before it is committed.
  EXPECT_EQ(ran.output, read_file(data + "/won_game.transcript"));
  // Not covered by the comparison above, since a control byte could have been written into the
  // golden file too. The cast matters where char is signed: a byte such as 0xE2 would be -30
  // there, below 0x20, and be taken for a control byte.
  const auto control = std::find_if(ran.output.begin(), ran.output.end(), [](char ch) {
    return static_cast<unsigned char>(ch) < 0x20 && ch != '\n';
  });
  EXPECT_EQ(control, ran.output.end()) << "a control byte at " << (control - ran.output.begin());
}

TEST(Seed, TheSameSeedAndLinesGiveTheSameGameAndAnotherSeedAnother) {
  const WonGame game = won_game();
  const PipedResult first = run_seeded(game.seed, game.lines);
  const PipedResult again = run_seeded(game.seed, game.lines);
  // The same answers meet other random numbers here and may stop short of a win, so this run has
  // only to end; its exit code is not checked.
  const PipedResult other = run_seeded(game.seed + 1, game.lines);
  ASSERT_TRUE(first.status && again.status && other.status);
  EXPECT_EQ(first.output, again.output);
  EXPECT_NE(first.output, other.output);
}

// The same lines on the game's own scenes in process, with the same seeded source: the screen the
// real game must end on.
Model seeded_model(std::uint32_t seed, std::string_view keys) {
  ByteKeyboard keyboard(keys);
  ClockRandom random(seed);
  Console console(keyboard, random);
  Game game{{}, console};
  const RunResult result = run_scenes(game, title_menu);
  // input_ended is set when the keys ran out before the scenes did, so program_ended holds only if
  // the keys played the game to its end.
  return {console.screen(), !result.input_ended};
}

TEST(Seed, TheWonGameOnTheFullScreenReachesTheSameVictory) {
  const WonGame won = won_game();
  std::string keys = won.lines;
  std::replace(keys.begin(), keys.end(), '\n', '\r');
  const Model model = seeded_model(won.seed, keys);
  // The model is tried first, so that recorded lines gone stale are told apart from a fault in the
  // real terminal.
  ASSERT_TRUE(model.program_ended) << "the lines no longer win under their seed";

  PtySession game({.args = {"--seed", std::to_string(won.seed)}});
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  game.type(keys);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << game.screen().dump();
  EXPECT_TRUE(exited_with(status, 0));
  EXPECT_TRUE(matches(game.screen(), model.screen, false));
}

// ---------------------------------------------------------------------------------------------
// The plain mode and NO_COLOR on a terminal

bool all_default_colours(const Emulator& screen) {
  for (int r = 1; r <= screen.window().rows; ++r) {
    for (int c = 1; c <= screen.window().cols; ++c) {
      // -1 stands for the terminal's own default, so one cell with a colour set by the game is
      // enough to fail.
      if (screen.foreground(r, c) != -1 || screen.background(r, c) != -1) return false;
    }
  }
  return true;
}

int rows_reading(const Emulator& screen, std::string_view text) {
  int count = 0;
  // Whole rows are compared, not searched: a row reading "Which do you choose? 4" does not count
  // for "Which do you choose?". Each match adds 1, as true converts to 1.
  for (int r = 1; r <= screen.window().rows; ++r) count += screen.row(r) == text;
  return count;
}

struct TerminalCase {
  const char* name;
  // An empty string is a case of its own: TERM is then set but holds nothing, unlike with nullptr,
  // where it is taken out of the environment.
  const char* term;  // TERM, or nothing for none at all
  std::vector<std::string> args;
  bool plain;
};

void PrintTo(const TerminalCase& terminal, std::ostream* out) {
  *out << terminal.name;
}

class OnATerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(OnATerminal, PlainLinesOrTheScreenAsChosen) {
  const TerminalCase& terminal = GetParam();
  Launch launch{.args = terminal.args};
  // The optional is spelled out because std::string and std::nullopt have no common type for the
  // conditional operator.
  launch.env = {{"TERM", terminal.term ? std::optional<std::string>(terminal.term) : std::nullopt}};
  PtySession game(launch);
  if (!terminal.plain) {
    ASSERT_TRUE(wait_for_model(game, model_after("").screen));
    EXPECT_FALSE(game.settings_now().c_lflag & ICANON);  // raw, as ever
    return;
  }
  ASSERT_TRUE(game.wait_for_text("Which do you choose?")) << game.screen().dump();
  // The terminal's own line mode reads the answer and echoes it once; the game adds no echo.
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  game.type("4\r");
  ASSERT_TRUE(game.wait_for_text("Press Enter.")) << game.screen().dump();
  EXPECT_EQ(rows_reading(game.screen(), "Which do you choose? 4"), 1) << game.screen().dump();
  game.type("\r");
  // Counts only the unanswered prompt, as the answered one has its 4 behind it: reaching 1 means
  // the menu is back.
  ASSERT_TRUE(
      game.wait_for([&] { return rows_reading(game.screen(), "Which do you choose?") == 1; }));
  game.type("3\r");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(exited_with(status, 0));
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  EXPECT_TRUE(all_default_colours(game.screen())) << game.screen().dump();
  EXPECT_TRUE(game.screen().cursor_visible());
  EXPECT_EQ(game.screen().cursor().second, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OnATerminal,
    ::testing::Values(TerminalCase{"plain_asked_for", "xterm", {"--plain"}, true},
                      TerminalCase{"term_dumb", "dumb", {}, true},
                      TerminalCase{"term_unset", nullptr, {}, true},
                      TerminalCase{"term_empty", "", {}, true},
                      TerminalCase{"screen_asked_for_on_a_dumb_term", "dumb", {"--screen"}, false},
                      TerminalCase{"xterm", "xterm", {}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PlainOnATerminal, CtrlDAtAPromptEndsTheLineAndTheGame) {
  PtySession game({.args = {"--plain"}});
  ASSERT_TRUE(game.wait_for_text("Which do you choose?"));
  // On an empty line in line mode, Ctrl+D makes the read return nothing, and the terminal puts no
  // line end on the screen; the game has to add it, which is why the cursor must be on row 15,
  // column 1.
  game.type("\x04");
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(exited_with(status, 0));
  EXPECT_EQ(game.screen().cursor(), (std::pair{15, 1})) << game.screen().dump();
  EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
}

// The terminal echoes typed lines to itself, not to the pipe, so the answers in the output can
// only come from the game. Here a pipe plays the part of the file.
TEST(PlainOnATerminal, OutputToAFileStillShowsTheAnswers) {
  const test::TempFolder home;
  int master = -1;
  int slave = -1;
  int out[2] = {-1, -1};
  ASSERT_TRUE(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0 && pipe(out) == 0);
  Launch to_a_file;
  to_a_file.in_child = [&] {
    dup2(slave, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    for (int fd : {master, slave, out[0], out[1]}) close(fd);
  };
  const pid_t child = harness::start_child(to_a_file, home.path());
  // The parent's copy of the write end has to go: read returns 0 only when no writer is left, and
  // the loop below would otherwise never finish.
  close(out[1]);
  // Opens entry 4, answers Press Enter with an empty line, then leaves with 3. All three lines
  // wait in the terminal until the game reads them.
  const std::string typed = "4\n\n3\n";
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  std::string written;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    written.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  // Only after the output has been read to its end: waiting first could hang, with the game
  // blocked on a full pipe.
  waitpid(child, &status, 0);
  for (int fd : {master, slave, out[0]}) close(fd);
  EXPECT_TRUE(exited_with(status, 0));
  EXPECT_NE(written.find("\nWhich do you choose? 4\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nPress Enter.\n\n"), std::string::npos) << written;
  EXPECT_TRUE(written.ends_with("\nWhich do you choose? 3\n")) << written;
}

TEST(NoColor, KeepsTheScreenInTheTerminalsOwnColours) {
  PtySession game({.env = {{"NO_COLOR", "1"}}});
  const Screen model = model_after("2\r").screen;
  game.type("2\r");
  // The model has colours that this run must not show, so text and cursor are compared here
  // without them, and the colours are checked separately.
  const auto same_text = [&] {
    for (int r = 1; r <= screen_rows; ++r) {
      if (game.screen().row(r) != model.text(r)) return false;
    }
    return game.screen().cursor() == std::pair{model.row(), model.col()};
  };
  ASSERT_TRUE(game.wait_for(same_text)) << game.screen().dump();
  EXPECT_TRUE(all_default_colours(game.screen()));
}

TEST(NoColor, AnEmptyValueKeepsTheColours) {
  PtySession game({.env = {{"NO_COLOR", ""}}});
  // NO_COLOR set but empty counts as not set, so the full comparison with the model applies again,
  // not the one of text alone.
  EXPECT_TRUE(wait_for_model(game, model_after("").screen));
}

}  // namespace
}  // namespace mudfangs::e2e
