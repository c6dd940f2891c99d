// The saved game through the real executable: continued after the terminal is closed or the game
// killed, discarded at the end of a game, and never lost when it cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/model.hpp"
#include "e2e/play.hpp"
#include "support/files.hpp"

namespace mudfangs::e2e {
namespace {

using harness::Launch;

// From the cell to the room of the locked door: four steps, never a battle (the first comes at
// the fifth at the earliest), and the letter from Draconis in the inventory.
const std::string to_the_locked_door = into_the_open_cell + "w\rn\rw\rw\rs\r";
const std::string where_the_hero_stands =
    "Sir Snaggletooth is in the room of the locked door, on level 1 with 30 hit points.";

using test::read_file;

// One state folder (HOME and XDG_STATE_HOME) for every game a test starts, so the second finds
// what the first saved; and, when asked, a disk that fails under them.
class SaveFolder {
 public:
  Launch launch(const char* fault = nullptr) const {
    Launch launch{.env = {{"HOME", home_.path()}, {"XDG_STATE_HOME", home_.path()}}};
    if (fault) {
      launch.program = MUDFANGS_DYNAMIC_GAME;  // the shim is preloaded, which needs a loader
      launch.env.emplace_back("LD_PRELOAD", MUDFANGS_FAULT_SHIM);
      launch.env.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
      launch.env.emplace_back("MUDFANGS_FAULT", fault);
    }
    return launch;
  }
  std::string file(const std::string& name) const { return home_.path() + "/mudfangs/" + name; }
  bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }
  std::string bytes(const std::string& name) const { return read_file(file(name)); }
  std::string path() const { return home_.path() + "/mudfangs"; }
  // A room's save is made once its screen is out, while the game waits for the player.
  bool holds(const std::string& text = "") const {
    return has("saved-game") && bytes("saved-game").find(text) != std::string::npos;
  }
  bool comes_to_hold(PtySession& game, const std::string& text = "") const {
    return game.wait_for([&] { return holds(text); });
  }

 private:
  test::TempFolder home_;
};

void play_to_the_locked_door(PtySession& game, const SaveFolder& folder) {
  game.type(to_the_locked_door);
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_locked_door).screen));
  ASSERT_TRUE(folder.comes_to_hold(game, "\nroom 20\n"));
}

struct Leaving {
  const char* name;
  std::function<void(PtySession&)> leave;
};

void PrintTo(const Leaving& way, std::ostream* out) {
  *out << way.name;
}

class AGameLeftMidway : public ::testing::TestWithParam<Leaving> {};

TEST_P(AGameLeftMidway, IsContinuedInTheSameRoomWithTheSameHero) {
  SaveFolder folder;
  {
    PtySession game(folder.launch());
    play_to_the_locked_door(game, folder);
    GetParam().leave(game);
    ASSERT_TRUE(game.wait_exit());
  }
  ASSERT_TRUE(folder.has("saved-game"));

  PtySession again(folder.launch());
  ASSERT_TRUE(again.wait_for_text(where_the_hero_stands)) << again.screen().dump();
  EXPECT_EQ(again.screen().row(1), "A saved game was found.");
  again.type("y\r");
  EXPECT_TRUE(wait_for_model(again, model_after(to_the_locked_door).screen));
  again.type("i\r");
  EXPECT_TRUE(wait_for_model(again, model_after(to_the_locked_door + "i\r").screen));
  again.type("\ra\r");
  EXPECT_TRUE(wait_for_model(again, model_after(to_the_locked_door + "i\r\ra\r").screen));
}

INSTANTIATE_TEST_SUITE_P(
    ByHangUpOrKill, AGameLeftMidway,
    ::testing::Values(Leaving{"hang_up", [](PtySession& game) { game.hang_up(); }},
                      Leaving{"kill", [](PtySession& game) { game.send_signal(SIGKILL); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ASavedGame, DeclinedLeavesTheTitleAndNoSave) {
  SaveFolder folder;
  {
    PtySession game(folder.launch());
    play_to_the_locked_door(game, folder);
    game.send_signal(SIGKILL);
    ASSERT_TRUE(game.wait_exit());
  }
  PtySession again(folder.launch());
  ASSERT_TRUE(again.wait_for_text(where_the_hero_stands));
  again.type("n\r");
  EXPECT_TRUE(wait_for_model(again, model_after("").screen));
  EXPECT_FALSE(folder.has("saved-game"));
}

TEST(TheEndOfAGame, LeavesNoSave) {
  SaveFolder folder;
  {
    SCOPED_TRACE("q in a room");
    PtySession game(folder.launch());
    play_to_the_locked_door(game, folder);
    game.type("q\r");
    ASSERT_TRUE(wait_for_model(game, model_after(to_the_locked_door + "q\r").screen));
    EXPECT_FALSE(folder.has("saved-game"));
  }
  {
    SCOPED_TRACE("a death in battle");
    PtySession game(folder.launch());
    ASSERT_TRUE(walk_into_a_battle(game));
    ASSERT_TRUE(folder.comes_to_hold(game));
    ASSERT_TRUE(lose_the_battle(game));
    EXPECT_FALSE(folder.has("saved-game"));
  }
}

TEST(TheVictory, LeavesNoSave) {
  // The won game of the command-line tests: its seed, then its lines.
  std::ifstream in(std::string(MUDFANGS_E2E_DATA) + "/won_game.txt");
  std::string seed;
  ASSERT_TRUE(std::getline(in, seed));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\r");

  SaveFolder folder;
  Launch launch = folder.launch();
  launch.args = {"--seed", seed};
  PtySession game(launch);
  const std::size_t half = lines.size() / 2;
  for (std::size_t i = 0; i < half; ++i) game.type(lines[i]);
  ASSERT_TRUE(folder.comes_to_hold(game));  // saved on the way
  for (std::size_t i = half; i < lines.size(); ++i) game.type(lines[i]);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.screen().dump();
  EXPECT_TRUE(game.wait_for_text("----------THE END----------"));
  EXPECT_FALSE(folder.has("saved-game"));
}

TEST(ThePlainMode, AsksTheSameQuestionAsLines) {
  SaveFolder folder;
  Launch plain = folder.launch();
  plain.args = {"--plain"};
  ASSERT_TRUE(
      harness::run_piped(plain, {.input = harness::facts::into_the_cell_piped + "x\n\nt\n\nw\n"})
          .status);
  const harness::PipedResult again = harness::run_piped(plain, {.input = "Y\nn\n3\n"});
  EXPECT_EQ(again.output.substr(0, again.output.find('~')),
            "A saved game was found.\n"
            "Sir Snaggletooth is in the passage by the cell, on level 1 with 30 hit points.\n"
            "\n"
            "Continue this game (y/n)? Y\n"
            "Redo from start\n"
            "Continue this game (y/n)? n\n"
            "\n              ");
  EXPECT_FALSE(folder.has("saved-game"));
}

TEST(ASecondCopy, PlaysWithoutSavingAndSaysSoOnce) {
  SaveFolder folder;
  PtySession first(folder.launch());
  play_to_the_locked_door(first, folder);
  const std::string saved = folder.bytes("saved-game");

  PtySession second(folder.launch());
  ASSERT_TRUE(wait_for_model(second, model_after("").screen));  // no question: not its save
  second.type(into_the_cell);  // into the cell, the first room prompt
  const std::string notice = "Another game is using the saved game: this one is not saved.";
  ASSERT_TRUE(second.wait_for_text(notice)) << second.screen().dump();
  second.type(into_the_open_cell.substr(into_the_cell.size()) + "w\r");
  ASSERT_TRUE(wait_for_model(second, model_after(into_the_open_cell + "w\r").screen));
  EXPECT_EQ(folder.bytes("saved-game"), saved);
}

struct Fault {
  const char* fault;
  const char* reason;
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.fault;
}

class ADiskThatFails : public ::testing::TestWithParam<Fault> {};

// Saved in the big room at the third step, so the fourth, into the dining hall, and the free
// way south from there can bring no battle.
const std::string to_the_big_room = into_the_open_cell + "w\rn\rw\r";
const std::string in_the_big_room =
    "Sir Snaggletooth is in the big room, on level 1 with 30 hit points.";

void leave_a_game_in_the_big_room(const SaveFolder& folder) {
  PtySession game(folder.launch());
  game.type(to_the_big_room);
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_big_room).screen));
  ASSERT_TRUE(folder.comes_to_hold(game, "\nroom 15\n"));
  game.send_signal(SIGKILL);
  ASSERT_TRUE(game.wait_exit());
}

TEST_P(ADiskThatFails, LetsPlayGoOnSaysSoOnceAndKeepsTheOldSave) {
  SaveFolder folder;
  ASSERT_NO_FATAL_FAILURE(leave_a_game_in_the_big_room(folder));
  const std::string saved = folder.bytes("saved-game");
  // The empty file the killed game had made for its next save, which a read-only disk keeps.
  const bool next_left = folder.has("saved-game.new");

  PtySession game(folder.launch(GetParam().fault));
  ASSERT_TRUE(game.wait_for_text(in_the_big_room)) << game.screen().dump();
  game.type("y\r");  // the room as saved needs no save
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_big_room).screen));
  game.type("w\r");  // the dining hall, a changed state: its save fails as the player reads it
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_big_room + "w\r").screen));
  game.type("s\r");  // the locked door, changed again: the failure is told at its prompt
  const std::string notice = std::string("Progress cannot be saved: ") + GetParam().reason + ".";
  ASSERT_TRUE(game.wait_for_text(notice)) << game.screen().dump();
  game.type("a\r\r");  // the stats and back: the room's save fails again, and is not told again
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_big_room + "w\rs\ra\r\r").screen));
  EXPECT_EQ(folder.bytes("saved-game"), saved);
  // A half-written one is not left behind.
  if (folder.has("saved-game.new")) {
    EXPECT_TRUE(next_left && GetParam().fault == std::string("read-only"));
    EXPECT_EQ(folder.bytes("saved-game.new"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(FullReadOnlyOrFailingToSync, ADiskThatFails,
                         ::testing::Values(Fault{"full", "No space left on device"},
                                           Fault{"read-only", "Read-only file system"},
                                           Fault{"data-sync", "Input/output error"}),
                         [](const auto& test) {
                           std::string name = test.param.fault;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

struct Unusable {
  const char* name;
  std::function<void(const std::string&)> make;  // at the lock's path
  std::string (*reason)(const std::string&);     // from the lock's path
};

void PrintTo(const Unusable& lock, std::ostream* out) {
  *out << lock.name;
}

class AnUnusableLock : public ::testing::TestWithParam<Unusable> {};

TEST_P(AnUnusableLock, IsNamedWithItsReasonAndTheSaveIsStillOfferedAndPlayedUnsaved) {
  if (std::string(GetParam().name) == "mode_000" && ::geteuid() == 0) {
    GTEST_SKIP() << "root opens a file of any mode";
  }
  SaveFolder folder;
  ASSERT_NO_FATAL_FAILURE(leave_a_game_in_the_big_room(folder));
  const std::string saved = folder.bytes("saved-game");
  const std::string lock = folder.file("saved-game.lock");
  std::filesystem::remove(lock);
  GetParam().make(lock);

  PtySession game(folder.launch());
  ASSERT_TRUE(game.wait_for_text(in_the_big_room)) << game.screen().dump();
  game.type("y\r");
  const std::string notice = "Progress cannot be saved: " + GetParam().reason(lock) + ".";
  ASSERT_TRUE(game.wait_for_text(notice)) << game.screen().dump();
  game.type("w\rs\r");
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_big_room + "w\rs\r").screen));
  game.type("q\r");  // the end of a game it could not claim leaves the save alone
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_big_room + "w\rs\rq\r").screen));
  EXPECT_EQ(folder.bytes("saved-game"), saved);
}

INSTANTIATE_TEST_SUITE_P(
    AFolderALinkOrMode000, AnUnusableLock,
    ::testing::Values(
        Unusable{"a_folder",
                 [](const std::string& path) { std::filesystem::create_directory(path); },
                 [](const std::string& path) { return path + " is not a plain file"; }},
        Unusable{
            "a_link",
            [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
            [](const std::string& path) { return path + " is not a plain file"; }},
        Unusable{"mode_000",
                 [](const std::string& path) {
                   std::ofstream{path};
                   ::chmod(path.c_str(), 0);
                 },
                 [](const std::string& path) {
                   return "cannot open " + path + ": " + std::strerror(EACCES);
                 }}),
    [](const auto& test) { return std::string(test.param.name); });

struct Removed {
  const char* name;
  bool lock_only;  // else the whole folder
};

void PrintTo(const Removed& removed, std::ostream* out) {
  *out << removed.name;
}

class ClaimTakenAway : public ::testing::TestWithParam<Removed> {};

// The lock, or the whole folder, removed while a game plays: a second copy claims the saved game
// afresh (with the folder gone, at its first save), and the first stops saving, says so, and
// never writes or removes the save again.
TEST_P(ClaimTakenAway, StopsTheFirstCopyForGoodAndLeavesTheSaveToTheSecond) {
  const bool lock_only = GetParam().lock_only;
  SaveFolder folder;
  PtySession first(folder.launch());
  first.type(to_the_big_room);
  ASSERT_TRUE(wait_for_model(first, model_after(to_the_big_room).screen));
  ASSERT_TRUE(folder.comes_to_hold(first, "\nroom 15\n"));
  const std::string saved = folder.bytes("saved-game");
  if (lock_only) {
    std::filesystem::remove(folder.file("saved-game.lock"));
  } else {
    std::filesystem::remove_all(folder.path());
  }

  PtySession second(folder.launch());
  if (lock_only) {
    ASSERT_TRUE(second.wait_for_text(in_the_big_room)) << second.screen().dump();
    second.type("y\r");
    ASSERT_TRUE(wait_for_model(second, model_after(to_the_big_room).screen));
  } else {
    ASSERT_TRUE(wait_for_model(second, model_after("").screen));
  }

  first.type("w\r");  // a changed room, not saved
  ASSERT_TRUE(wait_for_model(first, model_after(to_the_big_room + "w\r").screen));
  first.type("s\r");  // the next room prompt says why
  const std::string notice =
      lock_only
          ? "Progress is no longer saved: " + folder.file("saved-game.lock") + " was replaced."
          : "Progress is no longer saved: " + folder.path() + " was removed.";
  ASSERT_TRUE(first.wait_for_text(notice)) << first.screen().dump();
  first.type("q\r");
  ASSERT_TRUE(wait_for_model(first, model_after(to_the_big_room + "w\rs\rq\r").screen));
  if (lock_only) {
    EXPECT_EQ(folder.bytes("saved-game"), saved);
  } else {
    EXPECT_FALSE(folder.has("saved-game"));
  }

  // The second saves as ever.
  second.type(lock_only ? "w\r" : into_the_cell);
  EXPECT_TRUE(folder.comes_to_hold(second, lock_only ? "\nroom 16\n" : "\nroom 1\n"));
}

INSTANTIATE_TEST_SUITE_P(TheLockOrTheFolder, ClaimTakenAway,
                         ::testing::Values(Removed{"lock", true}, Removed{"folder", false}),
                         [](const auto& test) { return std::string(test.param.name); });

class ALockThatCannotBeMade : public ::testing::TestWithParam<Fault> {};

TEST_P(ALockThatCannotBeMade, StillOffersTheSaveAndPlaysItUnsavedSayingWhy) {
  SaveFolder folder;
  ASSERT_NO_FATAL_FAILURE(leave_a_game_in_the_big_room(folder));
  const std::string saved = folder.bytes("saved-game");
  std::filesystem::remove(folder.file("saved-game.lock"));  // none is left to take

  PtySession game(folder.launch(GetParam().fault));
  ASSERT_TRUE(game.wait_for_text(in_the_big_room)) << game.screen().dump();
  game.type("y\r");
  const std::string notice = std::string("Progress cannot be saved: ") + GetParam().reason + ".";
  ASSERT_TRUE(game.wait_for_text(notice)) << game.screen().dump();  // at the first room prompt
  game.type("w\rs\r");
  ASSERT_TRUE(wait_for_model(game, model_after(to_the_big_room + "w\rs\r").screen));
  EXPECT_EQ(folder.bytes("saved-game"), saved);
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyOrNoInodes, ALockThatCannotBeMade,
                         ::testing::Values(Fault{"read-only", "Read-only file system"},
                                           Fault{"no-inodes", "No space left on device"}),
                         [](const auto& test) {
                           std::string name = test.param.fault;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(AFolderSyncThatFails, StillHasTheRenamedSaveRemovedAtTheEndOfItsGame) {
  SaveFolder folder;
  PtySession game(folder.launch("folder-sync"));
  game.type(into_the_cell);  // the cell's save is renamed into place, then its folder fails
  ASSERT_TRUE(folder.comes_to_hold(game, "\nroom 1\n"));
  game.type("x\r\r");  // the cell again, the failure told at its prompt
  ASSERT_TRUE(game.wait_for_text("Progress cannot be saved: Input/output error."))
      << game.screen().dump();
  game.type("q\r");
  ASSERT_TRUE(wait_for_model(game, model_after(into_the_cell + "x\r\rq\r").screen));
  EXPECT_FALSE(folder.has("saved-game"));
}

// What the player types is answered on the screen before anything of its save is written: the
// read of a line, its screen, then the save, on the full screen and in the plain mode alike.
TEST(EachAnswer, IsOnTheScreenBeforeItsSaveBegins) {
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "full screen");
    SaveFolder folder;
    const test::TempFolder scratch;
    const std::string trace = scratch / "trace";
    Launch launch = folder.launch("none");
    launch.env.emplace_back("MUDFANGS_TRACE", trace);
    if (plain) launch.args = {"--plain"};
    PtySession game(launch);
    const std::string lines[] = {"1\r", "\r", "\r", "x\r", "\r", "t\r", "\r", "w\r", "n\r"};
    // A line read whole, in the terminal's own line mode, and something written after it.
    const auto answered = [&](std::size_t reads) {
      const std::string events = read_file(trace);
      return static_cast<std::size_t>(std::count(events.begin(), events.end(), 'r')) > reads &&
             events.find('w', events.rfind('r')) != std::string::npos;
    };
    std::string typed;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      typed += lines[i];
      game.type(lines[i]);
      // Each line only once the last one's screen is out, as a player types.
      if (plain) {
        ASSERT_TRUE(game.wait_for([&] { return answered(i); })) << read_file(trace);
      } else {
        ASSERT_TRUE(wait_for_model(game, model_after(typed).screen));
      }
    }
    ASSERT_TRUE(folder.comes_to_hold(game, "\nroom 3\n"));
    const std::string events = read_file(trace);
    std::size_t saves = 0;
    for (std::size_t at = events.find('r'); at != std::string::npos;
         at = events.find('r', at + 1)) {
      const std::size_t shown = events.find_first_of("ws", at);
      ASSERT_NE(shown, std::string::npos) << events;
      EXPECT_EQ(events[shown], 'w') << "a save before the screen at " << shown << " in " << events;
    }
    // A first start: its lock is made once the title is out.
    ASSERT_NE(events.find('c'), std::string::npos) << events;
    EXPECT_LT(events.find('w'), events.find('c')) << events;
    for (const char event : events) saves += event == 's' ? 1 : 0;
    EXPECT_GE(saves, 5 * 3U) << events;  // the cell thrice and two rooms, at least three calls each
  }
}

TEST(AFifoInPlaceOfTheSave, IsToldAsABadSaveAtOnce) {
  SaveFolder folder;
  std::filesystem::create_directories(std::filesystem::path(folder.file("")));
  ASSERT_EQ(::mkfifo(folder.file("saved-game").c_str(), 0600), 0);
  PtySession game(folder.launch());
  ASSERT_TRUE(game.wait_for_text("The saved game could not be read: it is not a plain file."))
      << game.screen().dump();
  EXPECT_EQ(std::filesystem::status(folder.file("saved-game.bad")).type(),
            std::filesystem::file_type::fifo);
}

struct Shared {
  const char* name;
  std::function<bool(const std::string&)> share;  // false when this user cannot share it so
  const char* reason;
};

void PrintTo(const Shared& shared, std::ostream* out) {
  *out << shared.name;
}

class ASharedStateFolder : public ::testing::TestWithParam<Shared> {};

TEST_P(ASharedStateFolder, IsNeitherReadNorWrittenNorChanged) {
  SaveFolder folder;
  ASSERT_NO_FATAL_FAILURE(leave_a_game_in_the_big_room(folder));
  const std::string saved = folder.bytes("saved-game");  // as another user could have forged it
  const std::string path = folder.file("");
  if (!GetParam().share(path)) GTEST_SKIP() << "this user cannot give the folder away";
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  PtySession game(folder.launch());
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));  // no question: the title
  game.type(into_the_cell);
  const std::string notice = std::string("Progress cannot be saved: ") + GetParam().reason + ".";
  ASSERT_TRUE(game.wait_for_text(notice)) << game.screen().dump();
  game.type(into_the_open_cell.substr(into_the_cell.size()) + "w\r");
  ASSERT_TRUE(wait_for_model(game, model_after(into_the_open_cell + "w\r").screen));
  EXPECT_EQ(folder.bytes("saved-game"), saved);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
}

INSTANTIATE_TEST_SUITE_P(
    WritableOrOwnedByOthers, ASharedStateFolder,
    ::testing::Values(
        Shared{"writable_by_all",
               [](const std::string& path) { return ::chmod(path.c_str(), 0777) == 0; },
               "other users can write to its folder"},
        Shared{"writable_by_the_group",
               [](const std::string& path) { return ::chmod(path.c_str(), 0770) == 0; },
               "other users can write to its folder"},
        Shared{"owned_by_another_user",
               [](const std::string& path) { return ::chown(path.c_str(), 65534, 65534) == 0; },
               "its folder belongs to another user"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mudfangs::e2e
