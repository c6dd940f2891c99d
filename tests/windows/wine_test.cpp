// The Windows edition run by wine beside the Linux build: the same bytes piped, the same saved
// games, the same cells on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "play_seeds.hpp"
#include "support/autopilot.hpp"
#include "support/files.hpp"
#include "support/game_facts.hpp"
#include "support/numbered_rows.hpp"
#include "support/pty_session.hpp"
#include "support/temp_folder.hpp"

namespace mudfangs::wine {
namespace {

namespace facts = harness::facts;
using harness::Emulator;
using harness::Launch;
using harness::PipedResult;
using harness::PtySession;

// Empty where the build was not given one.
constexpr const char* windows_exe = MUDFANGS_WINDOWS_EXE;
namespace fs = std::filesystem;

using test::read_file;

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// ---------------------------------------------------------------------------------------------
// The suite's one wine prefix, in a temporary folder: making one takes seconds. Its wine server
// stays up for the whole suite, outside every game's terminal, and is stopped at the end.

class Prefix : public ::testing::Environment {
 public:
  static constexpr const char* user_name = "zo\u00eb-\u03a9";
  void SetUp() override {
    if (*windows_exe == '\0') return;
    folder_ = std::make_unique<test::TempFolder>();
    fs::create_directory(path());
    ready_ = server("-p") && run({"wineboot", "-i"}) &&
             local_app_data().parent_path().parent_path().parent_path().filename() == user_name;
  }
  void TearDown() override {
    if (!folder_) return;
    server("-k");
    server("-w");
    folder_.reset();
  }

  static Prefix* instance;
  bool ready() const { return ready_; }
  std::string path() const { return folder_->path() + "/prefix"; }
  // The game's folder as SHGetKnownFolderPath gives it to wine's programs.
  fs::path local_app_data() const {
    const fs::path users = fs::path(path()) / "drive_c" / "users";
    std::error_code ignored;
    for (const auto& user : fs::directory_iterator(users, ignored)) {
      const fs::path local = user.path() / "AppData" / "Local";
      if (user.path().filename() != "Public" && fs::is_directory(local)) return local / "mudfangs";
    }
    return {};
  }
  // A wine program with the prefix and nothing of wine's own chatter.
  Launch launch(std::vector<std::string> args) const {
    Launch launch{.program = MUDFANGS_WINE,
                  .args = std::move(args),
                  .env = {{"WINEPREFIX", path()},
                          // The profile's folder is named for the user: one outside ASCII, and
                          // outside every ANSI code page, so that only wide paths reach the save.
                          {"USER", user_name},
                          {"LOGNAME", user_name},
                          // Wine reads the name in the locale's encoding: UTF-8 whatever the
                          // machine's locale (a fresh one may have none).
                          {"LC_ALL", "C.UTF-8"},
                          {"WINEDEBUG", "-all"},
                          {"WINEDLLOVERRIDES", "mscoree,mshtml="}}};
    return launch;
  }

 private:
  bool run(std::vector<std::string> args) const {
    // Its complaints about a prefix it is still making are no news. Not through a pipe: the
    // services it leaves running would hold that open.
    Launch quiet = launch(std::move(args));
    quiet.in_child = [] { dup2(open("/dev/null", O_WRONLY), STDERR_FILENO); };
    const PipedResult done = harness::run_piped(quiet, {.keep_output = false, .deadline = 300});
    return done.status && WIFEXITED(*done.status) && WEXITSTATUS(*done.status) == 0;
  }
  bool server(const char* option) const {
    Launch launch = this->launch({option});
    launch.program = MUDFANGS_WINESERVER;
    const PipedResult done = harness::run_piped(launch, {.keep_output = false, .deadline = 60});
    return done.status && WIFEXITED(*done.status);
  }

  std::unique_ptr<test::TempFolder> folder_;
  bool ready_ = false;
};

Prefix* Prefix::instance = nullptr;

// Every test starts with no saved game of the Windows edition.
class Wine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (*windows_exe == '\0') {
      GTEST_SKIP() << "MUDFANGS_WINDOWS_EXE is not set: build the Windows edition (make windows) "
                      "and configure with -DMUDFANGS_WINDOWS_EXE=build/windows/mudfangs.exe, "
                      "as make test does";
    }
    ASSERT_TRUE(prefix().ready()) << "no wine prefix could be made";
    fs::remove_all(saves());
  }
  static const Prefix& prefix() { return *Prefix::instance; }
  static fs::path saves() { return prefix().local_app_data(); }
  // The game under wine with these options; its standard error kept apart.
  static Launch windows(std::vector<std::string> args = {}) {
    args.insert(args.begin(), std::string(windows_exe));
    Launch launch = prefix().launch(std::move(args));
    launch.stderr_apart = true;
    return launch;
  }
  // The Linux build, saving in `home`.
  static Launch linux_build(const std::string& home, std::vector<std::string> args = {}) {
    return {.args = std::move(args),
            .env = {{"HOME", home}, {"XDG_STATE_HOME", home}},
            .stderr_apart = true};
  }
};

// Both ended with status 0 and wrote exactly the same, on standard output and standard error.
::testing::AssertionResult same_run(const PipedResult& linux_run, const PipedResult& windows_run) {
  for (const PipedResult* run : {&linux_run, &windows_run}) {
    if (!run->status || !WIFEXITED(*run->status) || WEXITSTATUS(*run->status) != 0) {
      return ::testing::AssertionFailure()
             << (run == &linux_run ? "Linux" : "Windows") << " build: "
             << (run->status ? harness::describe_status(*run->status) : "still running") << "\n"
             << run->errors;
    }
  }
  if (linux_run.errors != windows_run.errors) {
    return ::testing::AssertionFailure() << "standard error differs:\nLinux: " << linux_run.errors
                                         << "\nWindows: " << windows_run.errors;
  }
  const auto [at, _] = std::mismatch(linux_run.output.begin(), linux_run.output.end(),
                                     windows_run.output.begin(), windows_run.output.end());
  if (at == linux_run.output.end() && windows_run.output.size() == linux_run.output.size()) {
    return ::testing::AssertionSuccess();
  }
  const auto offset = at - linux_run.output.begin();
  const auto from = std::max<std::ptrdiff_t>(0, offset - 200);
  return ::testing::AssertionFailure()
         << "the transcripts differ at byte " << offset << " (Linux " << linux_run.output.size()
         << " bytes, Windows " << windows_run.output.size() << ")\nLinux:\n"
         << linux_run.output.substr(from, 400) << "\nWindows:\n"
         << windows_run.output.substr(from, 400);
}

std::string as_lines(std::string keys) {
  std::replace(keys.begin(), keys.end(), '\r', '\n');
  return keys;
}

// ---------------------------------------------------------------------------------------------
// Piped play: the same transcript, byte for byte

struct Script {
  const char* name;
  std::string input;
};

void PrintTo(const Script& script, std::ostream* out) {
  *out << script.name;
}

test::WonGame won_game() {
  return test::read_won_game(std::string(MUDFANGS_E2E_DATA) + "/won_game.txt");
}

std::uint32_t won_seed() {
  return won_game().seed;
}

std::string won_lines() {
  return won_game().lines;
}

// Into the cell, then back and forth until a monster comes, and never a blow that harms it.
std::string death_in_battle() {
  std::string lines = as_lines(facts::into_the_open_cell) + "w\n";
  for (int step = 0; step < 9; ++step) lines += step % 2 == 0 ? "n\n" : "s\n";
  for (int turn = 0; turn < 40; ++turn) lines += "x\n\n";
  return lines + "n\n";
}

// Backspace as DEL and as BS, CR LF and lone CR, a tab, arrows and other escape sequences, a
// control byte, a line longer than any answer keeps, and the end of input in the middle of one.
std::string editing() {
  return "5\x7f"
         "1\r\n"
         "\r\r"
         "\x1b[Ax\x1b[D\x1bOB\n"
         "\n"
         "tt\bt\x08\x7f"
         "t\n\n"
         "i\t\x01\n" +
         std::string(300, 'w') + "\nw\x7f\x7fw\nn\nq";
}

class PipedPlay : public Wine, public ::testing::WithParamInterface<std::tuple<Script, int>> {};

TEST_P(PipedPlay, WritesTheLinuxBuildsTranscriptByteForByte) {
  const auto& [script, seed_index] = GetParam();
  const std::string seed = std::to_string(seed_index == 0 ? won_seed() : 7U);
  const test::TempFolder home;
  const PipedResult linux_run =
      harness::run_piped(linux_build(home.path(), {"--seed", seed}), {.input = script.input});
  const PipedResult windows_run =
      harness::run_piped(windows({"--seed", seed}), {.input = script.input});
  EXPECT_TRUE(same_run(linux_run, windows_run));
}

INSTANTIATE_TEST_SUITE_P(
    ScriptsAndSeeds, PipedPlay,
    ::testing::Combine(::testing::Values(Script{"won_game", won_lines()},
                                         Script{"death_in_battle", death_in_battle()},
                                         Script{"editing", editing()}),
                       ::testing::Values(0, 1)),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) == 0 ? "_at_the_won_seed" : "_at_seed_7");
    });

TEST_F(Wine, TheDeathScriptDiesInBattleAndTheWonGameWins) {
  // The scripts above play what they are named, so that the transcripts compared hold them.
  const PipedResult death = harness::run_piped(windows({"--seed", std::to_string(won_seed())}),
                                               {.input = death_in_battle()});
  EXPECT_NE(death.output.find(facts::play_again), std::string::npos);
  const PipedResult won =
      harness::run_piped(windows({"--seed", std::to_string(won_seed())}), {.input = won_lines()});
  EXPECT_NE(won.output.find("----------THE END----------"), std::string::npos);
}

TEST_F(Wine, HelpVersionAndAUsageErrorAnswerAsOnLinux) {
  const test::TempFolder home;
  for (const char* option : {"--help", "--version", "-V", "--colour", "--seed=x"}) {
    SCOPED_TRACE(option);
    const PipedResult linux_run = harness::run_piped(linux_build(home.path(), {option}));
    const PipedResult windows_run = harness::run_piped(windows({option}));
    ASSERT_TRUE(linux_run.status && windows_run.status);
    EXPECT_EQ(WEXITSTATUS(*windows_run.status), WEXITSTATUS(*linux_run.status));
    EXPECT_EQ(windows_run.output, linux_run.output);
    EXPECT_EQ(windows_run.errors, linux_run.errors);
  }
}

TEST_F(Wine, AReaderThatWentAwayIsReportedAsOnLinux) {
  // Standard output a pipe whose reader is gone before the first write.
  const auto broken_output = [] {
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) _exit(99);
    close(ends[0]);
    dup2(ends[1], STDOUT_FILENO);
  };
  const test::TempFolder home;
  Launch on_linux = linux_build(home.path());
  Launch on_windows = windows();
  on_linux.in_child = on_windows.in_child = broken_output;
  const PipedResult linux_run = harness::run_piped(on_linux, {.input = "3\n"});
  const PipedResult windows_run = harness::run_piped(on_windows, {.input = "3\n"});
  ASSERT_TRUE(linux_run.status && windows_run.status);
  EXPECT_EQ(WEXITSTATUS(*windows_run.status), 1);
  EXPECT_EQ(windows_run.errors, linux_run.errors);
}

// ---------------------------------------------------------------------------------------------
// Saved games: one format, one lock

// Four steps from the cell, never a battle (the first comes at the fifth at the earliest).
const std::string to_the_locked_door = as_lines(facts::into_the_open_cell) + "w\nn\nw\nw\ns\n";
const std::string where_the_hero_stands =
    "Sir Snaggletooth is in the room of the locked door, on level 1 with 30 hit points.";
// Continued, looked at, then given up: back at the title, where the input ends.
const std::string continued = "y\ni\n\na\n\nq\n";

TEST_F(Wine, ASaveFromEitherBuildContinuesInTheOther) {
  const std::vector<std::string> seeded{"--seed", "11"};
  const test::TempFolder home;
  const fs::path linux_save = fs::path(home.path()) / "mudfangs" / "saved-game";
  const fs::path windows_save = saves() / "saved-game";
  ASSERT_TRUE(
      harness::run_piped(linux_build(home.path(), seeded), {.input = to_the_locked_door}).status);
  ASSERT_TRUE(harness::run_piped(windows(seeded), {.input = to_the_locked_door}).status);
  const std::string from_linux = read_file(linux_save);
  const std::string from_windows = read_file(windows_save);
  ASSERT_NE(from_linux.find("\nroom 20\n"), std::string::npos) << from_linux;
  EXPECT_EQ(from_windows, from_linux);

  // Each build continues the other's save: the same game, the same room, the same hero.
  write_file(linux_save, from_windows);
  write_file(windows_save, from_linux);
  const PipedResult on_linux =
      harness::run_piped(linux_build(home.path(), seeded), {.input = continued});
  const PipedResult on_windows = harness::run_piped(windows(seeded), {.input = continued});
  EXPECT_NE(on_windows.output.find(where_the_hero_stands), std::string::npos) << on_windows.output;
  EXPECT_NE(on_windows.output.find("A normal square room"), std::string::npos);
  EXPECT_TRUE(same_run(on_linux, on_windows));
  // Given up, the game left no save on either.
  EXPECT_FALSE(fs::exists(linux_save));
  EXPECT_FALSE(fs::exists(windows_save));
}

// A save that no game could write, and a folder in the save's place.
struct BadSave {
  const char* name;
  std::string text;  // nothing for a folder
};

void PrintTo(const BadSave& bad, std::ostream* out) {
  *out << bad.name;
}

class ABadSave : public Wine, public ::testing::WithParamInterface<BadSave> {};

TEST_P(ABadSave, IsToldAndSetAsideAsOnLinux) {
  const test::TempFolder home;
  const std::string& bad = GetParam().text;
  for (const fs::path& save :
       {fs::path(home.path()) / "mudfangs" / "saved-game", saves() / "saved-game"}) {
    if (bad.empty()) {
      fs::create_directories(save);
    } else {
      write_file(save, bad);
    }
  }
  const PipedResult on_linux = harness::run_piped(linux_build(home.path()), {.input = "3\n"});
  const PipedResult on_windows = harness::run_piped(windows(), {.input = "3\n"});
  EXPECT_TRUE(same_run(on_linux, on_windows));
  EXPECT_FALSE(fs::exists(saves() / "saved-game"));
  if (bad.empty()) {
    EXPECT_TRUE(fs::is_directory(saves() / "saved-game.bad"));
  } else {
    EXPECT_EQ(read_file(saves() / "saved-game.bad"), bad);
  }
}

INSTANTIATE_TEST_SUITE_P(
    CheckedOrNoFile, ABadSave,
    ::testing::Values(BadSave{"a_wrong_checksum",
                              "mudfangs saved game, version 1\nroom 20\nchecksum 0\n"},
                      BadSave{"a_folder", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Wine, ASecondCopyGetsTheNoticeAndLeavesTheSaveAlone) {
  PtySession first(windows());
  ASSERT_TRUE(first.wait_for_text(facts::menu_question)) << first.screen().dump();
  first.type(facts::into_the_open_cell + "w\rn\rw\rw\rs\r");
  ASSERT_TRUE(first.wait_for_text("A normal square room")) << first.screen().dump();
  ASSERT_TRUE(first.wait_for([&] { return fs::exists(saves() / "saved-game"); }));
  const std::string saved = read_file(saves() / "saved-game");

  const PipedResult second = harness::run_piped(windows(), {.input = to_the_locked_door});
  EXPECT_NE(second.output.find("Another game is using the saved game: this one is not saved."),
            std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find("A saved game was found."), std::string::npos);
  EXPECT_EQ(read_file(saves() / "saved-game"), saved);
}

// ---------------------------------------------------------------------------------------------
// The full screen on a terminal: the console's cells as wine shows them through a pty

// wine's console draws its default attributes, white (7) on black (0), in the terminal's
// default colours.
int foreground_under_wine(const Emulator& screen, int row, int col) {
  const int foreground = screen.foreground(row, col);
  return foreground == -1 ? 7 : foreground;
}
int background_under_wine(const Emulator& screen, int row, int col) {
  const int background = screen.background(row, col);
  return background == -1 ? 0 : background;
}

// Empty when both terminals show the same characters everywhere, the same colours in every cell
// that is not blank, and the cursor in the same place.
std::string difference(const Emulator& linux_screen, const Emulator& windows_screen) {
  const auto both = [&] {
    return "Linux:\n" + linux_screen.dump() + "Windows:\n" + windows_screen.dump();
  };
  for (int r = 1; r <= screen_rows; ++r) {
    if (linux_screen.row(r) != windows_screen.row(r)) {
      return "row " + std::to_string(r) + " differs\n" + both();
    }
    const std::string text = linux_screen.row(r);
    for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
      if (text[c - 1] == ' ') continue;
      if (linux_screen.foreground(r, c) != foreground_under_wine(windows_screen, r, c) ||
          linux_screen.background(r, c) != background_under_wine(windows_screen, r, c)) {
        return "row " + std::to_string(r) + " col " + std::to_string(c) + ": colours " +
               std::to_string(linux_screen.foreground(r, c)) + " on " +
               std::to_string(linux_screen.background(r, c)) + " against " +
               std::to_string(foreground_under_wine(windows_screen, r, c)) + " on " +
               std::to_string(background_under_wine(windows_screen, r, c)) + "\n" + both();
      }
    }
  }
  if (linux_screen.cursor() != windows_screen.cursor()) return "the cursor differs\n" + both();
  return {};
}

// The two games side by side, the same keys typed into both.
class SideBySide {
 public:
  SideBySide(const Launch& linux_launch, const Launch& windows_launch)
      : linux_(linux_launch), windows_(windows_launch) {}

  // Types the keys, waits for the Linux build to wait for the next line, then for the Windows
  // edition to show the same screen.
  ::testing::AssertionResult step(const std::string& keys) {
    const auto cursor = linux_.screen().cursor();
    const std::string before = linux_.screen().text();
    linux_.type(keys);
    windows_.type(keys);
    const bool settled = linux_.wait_for([&] {
      const Emulator& screen = linux_.screen();
      return (keys.empty() || screen.cursor() != cursor || screen.text() != before) &&
             harness::read_prompt(screen).prompt != harness::Prompt::unknown;
    });
    if (!settled) {
      return ::testing::AssertionFailure()
             << "the Linux build never settled after '" << keys << "'\n"
             << linux_.screen().dump();
    }
    std::string last;
    if (windows_.wait_for([&] {
          last = difference(linux_.screen(), windows_.screen());
          return last.empty();
        })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "after '" << keys << "': " << last;
  }
  const Emulator& linux_screen() { return linux_.screen(); }
  PtySession& windows() { return windows_; }

 private:
  PtySession linux_;
  PtySession windows_;
};

TEST_F(Wine, TheFullScreenShowsTheLinuxBuildsCellsStepByStepAndCtrlCHandsItBack) {
  const test::TempFolder home;
  const std::vector<std::string> seeded{"--seed", std::to_string(won_seed())};
  SideBySide games(linux_build(home.path(), seeded), windows(seeded));
  // The title, the story, the cell, the inventory and its equip question, a room.
  for (const std::string keys :
       {"", "1\r", "\r", "\r", "x\r", "\r", "t\r", "\r", "i\r", "\r", "a\r", "\r", "w\r"}) {
    ASSERT_TRUE(games.step(keys));
  }
  // Back and forth until a monster comes, then a battle: its question, a blow, a bomb.
  bool attacked = false;
  for (int step = 0; step < 9 && !attacked; ++step) {
    ASSERT_TRUE(games.step(step % 2 == 0 ? "n\r" : "s\r"));
    attacked = facts::monster_attacks(games.linux_screen().row(1));
  }
  ASSERT_TRUE(attacked);
  for (const char* keys : {"\r", "a\r", "\r", "b\r"}) ASSERT_TRUE(games.step(keys));

  PtySession& windows = games.windows();
  windows.type("\x03");
  const std::optional<int> status = windows.wait_exit();
  ASSERT_TRUE(status) << windows.screen().dump();
  // The terminal's modes are as they were. (wine does not draw the player's own buffer again once
  // it is active again, so that part of the hand-back cannot be seen here.)
  EXPECT_TRUE(harness::same_settings(windows.settings_now(), windows.settings_before()));
}

TEST_F(Wine, KeysPipedIntoTheFullScreenArePlayedToTheEnd) {
  // Standard input a pipe holding the instructions, their pause and the quit; the console for
  // output.
  Launch launch = windows();
  launch.in_child = [] {
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) _exit(99);
    constexpr std::string_view keys = "2\n\n3\n";
    if (write(ends[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) _exit(99);
    close(ends[1]);
    dup2(ends[0], STDIN_FILENO);
  };
  PtySession game(launch);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << game.screen().dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << harness::describe_status(*status);
  EXPECT_EQ(game.screen().row(9), "1) Start a New Game") << game.screen().dump();
}

TEST_F(Wine, ASmallWindowGetsTheLinuxBuildsMessage) {
  const test::TempFolder home;
  const harness::Window small{20, 70};
  Launch linux_launch = linux_build(home.path());
  Launch windows_launch = windows();
  linux_launch.window = windows_launch.window = small;
  PtySession on_linux(linux_launch);
  PtySession on_windows(windows_launch);
  for (PtySession* game : {&on_linux, &on_windows}) {
    ASSERT_TRUE(game->wait_for_text("Please make it larger.")) << game->screen().dump();
  }
  for (int r = 1; r <= small.rows; ++r) {
    EXPECT_EQ(on_windows.screen().row(r), on_linux.screen().row(r)) << "row " << r;
  }
  // The cursor on the line below, once wine has placed it there.
  EXPECT_TRUE(on_windows.wait_for([&] {
    return on_windows.screen().cursor() == on_linux.screen().cursor();
  })) << on_windows.screen().cursor().first
      << "," << on_windows.screen().cursor().second;
}

TEST_F(Wine, NoColorShowsEverythingInTheTerminalsOwnColours) {
  Launch launch = windows();
  launch.env.emplace_back("NO_COLOR", "1");
  PtySession game(launch);
  ASSERT_TRUE(game.wait_for_text(facts::menu_question)) << game.screen().dump();
  const Emulator& screen = game.screen();
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_cols; ++c) {
      ASSERT_EQ(screen.foreground(r, c), -1) << "row " << r << " col " << c;
      ASSERT_EQ(screen.background(r, c), -1) << "row " << r << " col " << c;
    }
  }
}

}  // namespace
}  // namespace mudfangs::wine

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  mudfangs::wine::Prefix::instance = new mudfangs::wine::Prefix;  // owned by gtest
  ::testing::AddGlobalTestEnvironment(mudfangs::wine::Prefix::instance);
  return RUN_ALL_TESTS();
}
