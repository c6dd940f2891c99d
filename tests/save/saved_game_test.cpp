// The saved game as the player meets it: the question before the title, the saves at each room,
// the end of a game, bad saves, and saving that fails.
#include "save/saved_game.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/death_scene.hpp"
#include "combat/final_battle.hpp"
#include "menus/continue_game.hpp"
#include "menus/title_menu.hpp"
#include "platform/file_store.hpp"
#include "save/save_fixtures.hpp"
#include "support/saves.hpp"
#include "support/stage.hpp"
#include "support/temp_folder.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::in_room;
using test::known_state;
using test::read_file;
using test::Stage;
using test::write_file;

// The text of a save with one line changed (or dropped, for an empty replacement) and the
// checksum made right again, so that only the change itself can be refused.
std::string with_line(const std::string& name, const std::string& replacement,
                      const GameState& state = known_state()) {
  std::string text = test::saved_text(state);
  text.erase(text.find("checksum "));
  const std::size_t at = text.find("\n" + name + " ") + 1;
  const std::size_t end = text.find('\n', at) + 1;
  text.replace(at, end - at, replacement.empty() ? "" : replacement + "\n");
  char sum[17];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(fnv1a_64(text)));
  return text + "checksum " + sum + "\n";
}

struct BadText {
  const char* name;
  std::string text;
  std::string refusal;
};

void PrintTo(const BadText& bad, std::ostream* out) {
  *out << bad.name;
}

// Every kind of save the game must never load, with the reason it gives.
std::vector<BadText> bad_saves() {
  const std::string good = test::saved_text(known_state());
  std::string later = good;
  later.replace(later.find("version 1"), 9, "version 2");
  std::string unknown_version = good;
  unknown_version.replace(unknown_version.find("version 1"), 9, "version x");
  std::string damaged = good;
  damaged[damaged.find("hp 77") + 3] = '8';
  std::string equipped_two = with_line("saber", "saber 2");
  std::string version_01 = good;
  version_01.replace(version_01.find("version 1"), 9, "version 01");
  return {
      {"empty", "", "it is cut short"},
      {"cut_in_the_header", good.substr(0, 10), "it is cut short"},
      {"cut_in_the_fields", good.substr(0, good.size() / 2), "it is cut short"},
      {"cut_in_the_checksum", good.substr(0, good.size() - 5), "it is cut short"},
      {"without_the_last_line_end", good.substr(0, good.size() - 1), "it is cut short"},
      {"another_file", "#!/bin/sh\necho hello\n", "it is not a saved game"},
      {"later_version", later, "it is from a later version of the game"},
      {"unknown_version", unknown_version, "its version is unknown"},
      {"wrong_checksum", damaged, "its checksum does not match"},
      {"text_after_the_checksum", good + "room 3\n", "text follows its checksum"},
      {"missing_field", with_line("hp", ""), "hp is missing"},
      {"repeated_field", with_line("bombs", "bombs 2\nbombs 2"), "bombs is repeated"},
      {"unknown_field", with_line("bombs", "bombs 2\ngold 100"),
       "line 20 names no field of the game"},
      {"no_value", with_line("bombs", "bombs"), "line 19 is not a name and a value"},
      {"unreadable_value", with_line("level", "level three"), "level is unreadable"},
      {"number_too_long", with_line("experience", "experience 0000000150"),
       "experience is unreadable"},
      {"leading_zero", with_line("experience", "experience 0150"), "experience is unreadable"},
      {"minus_zero", with_line("bombs", "bombs -0"), "bombs is unreadable"},
      {"plus_sign", with_line("hp", "hp +77"), "hp is unreadable"},
      {"version_with_a_leading_zero", version_01, "its version is unknown"},
      {"passage_flags_short", with_line("passage_found", "passage_found 0100001"),
       "passage_found is unreadable"},
      {"room_outside_the_map", with_line("room", "room 22"), "room is out of range"},
      {"room_0", with_line("room", "room 0"), "room is out of range"},
      {"hidden_room", with_line("room", "room 7"), "room is the hidden room"},
      {"surface", with_line("room", "room 14"), "room is the surface"},
      {"level_0", with_line("level", "level 0"), "level is out of range"},
      {"level_7", with_line("level", "level 7"), "level is out of range"},
      {"hp_above_the_level", with_line("hp", "hp 91"), "hp is above the level's maximum"},
      {"hp_0", with_line("hp", "hp 0"), "hp is out of range"},
      {"negative_experience", with_line("experience", "experience -1"),
       "experience is out of range"},
      {"negative_bombs", with_line("bombs", "bombs -1"), "bombs is out of range"},
      {"four_bombs", with_line("bombs", "bombs 4"), "bombs is out of range"},
      {"negative_potions", with_line("heal_potions", "heal_potions -2"),
       "heal_potions is out of range"},
      {"item_state_3", with_line("dagger", "dagger 3"), "dagger is out of range"},
      {"flag_2", with_line("chest_opened", "chest_opened 2"), "chest_opened is out of range"},
      {"key_3", with_line("key_found", "key_found 3"), "key_found is out of range"},
      {"steps_beyond_the_encounter", with_line("steps", "steps 8"),
       "steps is not below encounter_at"},
      {"encounter_at_10", with_line("encounter_at", "encounter_at 10"),
       "encounter_at is out of range"},
      {"passage_location_9", with_line("passage_location", "passage_location 9"),
       "passage_location is out of range"},
      {"two_weapons_equipped", equipped_two, "more than one weapon is equipped"},
  };
}

// The real scenes on the virtual console, saving into a folder of their own.
struct Saving {
  test::TempFolder home;
  std::string folder = home / "mudfangs";
  FileStore store{folder};
  test::CountingStore counted{store};
  SavedGame saved{counted};
  Stage stage;

  Saving() { stage.game.saved_game = &saved; }
  std::string file(std::string_view name) const { return store.path(name); }
  bool exists(std::string_view name) const { return std::filesystem::exists(file(name)); }
  // A room entered in this state, and the wait for the player that saves it.
  void save_now(const GameState& state) {
    saved.room_entered(state);
    if (saved.due()) saved.run();
  }
  // A saved game on disk, as an earlier run would have left it.
  void leave(const std::string& bytes) const {
    std::filesystem::create_directories(folder);
    write_file(file(save_file_name), bytes);
  }
};

// The same text in the same colours; the colour of a blank cell cannot be seen.
::testing::AssertionResult same_screen(const Stage& a, const Stage& b) {
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_cols; ++c) {
      const Cell ours = a.screen().at(r, c);
      const Cell theirs = b.screen().at(r, c);
      if (ours.ch != theirs.ch || (ours.ch != ' ' && ours.colour != theirs.colour)) {
        return ::testing::AssertionFailure() << "row " << r << " col " << c << " differs\n"
                                             << a.dump() << "against\n"
                                             << b.dump();
      }
    }
  }
  if (a.cursor() != b.cursor()) return ::testing::AssertionFailure() << "the cursor differs";
  return ::testing::AssertionSuccess();
}

class BadSaves : public ::testing::TestWithParam<BadText> {};

TEST_P(BadSaves, AreToldInOneLineKeptAsTheBadCopyAndTheTitleFollows) {
  Saving s;
  s.leave(GetParam().text);
  s.stage.type({""});
  EXPECT_FALSE(s.stage.run(start_of_play, title_menu).input_ended);  // on to the title
  EXPECT_TRUE(s.stage.shows(
      1, {"The saved game could not be read: " + GetParam().refusal + ".", "", "Press Enter."}));
  EXPECT_EQ(s.stage.colour(1, 1), Colour::light_red);
  EXPECT_EQ(read_file(s.file(bad_file_name)), GetParam().text);
  EXPECT_FALSE(s.exists(save_file_name));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadSaves, ::testing::ValuesIn(bad_saves()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BadSaves, ThatAreNoPlainFileAreMovedAsideToo) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string refusal;
  };
  for (const Case& c : std::vector<Case>{
           {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
            "it is not a plain file"},
           {"a link",
            [](const std::string& path) { std::filesystem::create_symlink("/etc/passwd", path); },
            "Too many levels of symbolic links"}}) {
    Saving s;
    std::filesystem::create_directories(s.folder);
    c.make(s.file(save_file_name));
    s.stage.run(start_of_play);
    EXPECT_EQ(s.stage.row(1), "The saved game could not be read: " + c.refusal + ".") << c.name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(s.file(bad_file_name))))
        << c.name;
  }
}

TEST(AnOlderBadCopy, IsReplaced) {
  Saving s;
  s.leave("new damage");
  write_file(s.file(bad_file_name), "old damage");
  s.stage.run(start_of_play);
  EXPECT_EQ(read_file(s.file(bad_file_name)), "new damage");
}

TEST(WithoutASavedGame, TheFirstScreenIsTheTitleAsEver) {
  Saving s;
  s.stage.run(start_of_play);
  Stage plain;
  plain.run(title_menu);
  EXPECT_TRUE(same_screen(s.stage, plain));
  EXPECT_EQ(s.stage.random.seeds, 1);
}

TEST(Saving, HappensAsEachRoomIsDrawnAndOnlyWhenTheStateChanged) {
  Saving s;
  // The title, the story, the cell (its letter, then the key), then two rooms and a redraw.
  s.stage.type({"1", "", "", "x", "", "t", "", "w", "n", "X"});
  s.stage.run(start_of_play);
  // The cell thrice (the letter is torn off as it is first drawn, so it is in the second save
  // with the key), then rooms 2 and 3; the redraw of room 3 changed nothing.
  EXPECT_EQ(s.counted.saves, 5);
  const ReadSave read = read_save(read_file(s.file(save_file_name)));
  ASSERT_TRUE(read.state) << read.refusal;
  EXPECT_EQ(read.state->room, 3);
  EXPECT_EQ(read.state->steps, 2);
  EXPECT_TRUE(read.state->cell_gate_open);
}

TEST(Saving, WritesAFileOnlyItsOwnerCanReadInAFolderOnlyItsOwnerCanOpen) {
  Saving s;
  ::umask(022);
  s.stage.type({"1", "", ""});
  s.stage.run(start_of_play);
  struct stat info {};
  ASSERT_EQ(::stat(s.folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);
  ASSERT_EQ(::stat(s.file(save_file_name).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST(Saving, LeavesTheModeOfAnExistingFolderAndGetsPastATemporaryFileLeftByACrash) {
  Saving s;
  std::filesystem::create_directory(s.folder);
  ::chmod(s.folder.c_str(), 0750);
  write_file(s.file(new_file_name), "half a sa");
  s.stage.type({"1", "", ""});
  s.stage.run(start_of_play);
  EXPECT_TRUE(read_save(read_file(s.file(save_file_name))).state);
  struct stat info {};
  ASSERT_EQ(::stat(s.folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0750U);
}

// The next save's file waits empty between two saves; one removed or replaced meanwhile is
// made again, never renamed into place.
TEST(TheFileStore, HasEachSaveWholeOnDiskWhenItReturnsAndNothingAfterARemove) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> meanwhile{
      {"left alone", [](const std::string&) {}},
      {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
      {"replaced",
       [](const std::string& path) {
         std::filesystem::remove(path);
         write_file(path, "junk");
       }},
  };
  for (const auto& [name, change] : meanwhile) {
    SCOPED_TRACE(name);
    test::TempFolder home;
    FileStore store(home / "mudfangs");
    std::string reason;
    ASSERT_EQ(store.claim(reason), SaveStore::Claim::ours);
    for (const int room : {3, 2, 5}) {
      if (room != 3) change(store.path(new_file_name));
      const std::string text = test::saved_text(in_room(room));
      const SaveStore::Saved saved = store.save(text);
      EXPECT_TRUE(saved.replaced);
      EXPECT_FALSE(saved.failure);
      EXPECT_EQ(read_file(store.path(save_file_name)), text);
      EXPECT_EQ(read_file(store.path(new_file_name)), "");
    }
    EXPECT_FALSE(store.remove());
    EXPECT_FALSE(std::filesystem::exists(store.path(save_file_name)));
    EXPECT_FALSE(std::filesystem::exists(store.path(new_file_name)));
  }
}

TEST(TheFileStore, LeavesNoNextSaveFileBehindAtItsEnd) {
  test::TempFolder home;
  std::string next;
  {
    FileStore store(home / "mudfangs");
    std::string reason;
    ASSERT_EQ(store.claim(reason), SaveStore::Claim::ours);
    ASSERT_FALSE(store.save(test::saved_text(in_room(3))).failure);
    next = store.path(new_file_name);
    ASSERT_TRUE(std::filesystem::exists(next));
  }
  EXPECT_FALSE(std::filesystem::exists(next));
}

TEST(TheFileStore, ReturnsAFailedRenameAndLeavesNoTemporaryFile) {
  test::TempFolder home;
  FileStore store(home / "mudfangs");
  std::string reason;
  ASSERT_EQ(store.claim(reason), SaveStore::Claim::ours);
  // A folder in the save's place, with something in it, cannot be renamed over.
  std::filesystem::create_directories(store.path(save_file_name) + "/in-the-way");
  const SaveStore::Saved saved = store.save(test::saved_text(in_room(3)));
  EXPECT_FALSE(saved.replaced);
  EXPECT_EQ(saved.failure, std::string("Is a directory"));
  EXPECT_FALSE(std::filesystem::exists(store.path(new_file_name)));
  EXPECT_TRUE(std::filesystem::exists(store.path(save_file_name) + "/in-the-way"));
}

TEST(TheQuestion, NamesWhereTheHeroStandsInTheGamesColours) {
  Saving s;
  s.leave(test::saved_text(in_room(3, 2, 45, 44)));
  s.stage.type({"Y", "yes"});
  s.stage.run(start_of_play);
  EXPECT_TRUE(s.stage.shows(
      1, {"A saved game was found.",
          "Sir Snaggletooth is in the long hall, on level 2 with 45 hit points.", "",
          "Continue this game (y/n)? Y", "Redo from start", "Continue this game (y/n)? yes",
          "Redo from start", "Continue this game (y/n)?"}));
  EXPECT_EQ(s.stage.colour(1, 1), Colour::yellow);
  EXPECT_EQ(s.stage.colour(2, 1), Colour::bright_white);
  EXPECT_EQ(s.stage.colour(4, 1), Colour::green);
  EXPECT_EQ(s.stage.colour(5, 1), Colour::green);
}

TEST(TheQuestion, YesDrawsTheSavedRoomAsIfJustEnteredWithAFreshSeed) {
  const GameState saved = known_state();
  Saving s;
  s.leave(test::saved_text(saved));
  s.stage.type({"y"});
  s.stage.run(start_of_play);

  Stage entered;
  entered.state() = saved;
  entered.run(square_room);
  EXPECT_TRUE(same_screen(s.stage, entered));
  EXPECT_TRUE(s.stage.state() == saved);
  EXPECT_EQ(s.stage.random.seeds, 1);
  EXPECT_EQ(s.counted.saves, 0);  // what is on disk already
  EXPECT_EQ(read_file(s.file(save_file_name)), test::saved_text(saved));
}

TEST(TheQuestion, NoDeletesTheSaveAndShowsTheTitle) {
  Saving s;
  s.leave(test::saved_text(in_room(3)));
  s.stage.type({"n"});
  s.stage.run(start_of_play);
  EXPECT_TRUE(s.stage.visited(title_menu));
  EXPECT_TRUE(s.stage.shows(14, {"Which do you choose?"}));
  EXPECT_FALSE(s.exists(save_file_name));
  EXPECT_FALSE(s.exists(bad_file_name));
}

TEST(TheEndOfAGame, LeavesNoSave) {
  struct Case {
    const char* name;
    Scene scene;
    std::vector<std::string> keys;
  };
  for (const Case& c : std::vector<Case>{{"q in a room", long_hall, {"q"}},
                                         {"the title", title_menu, {}},
                                         {"a death", death_scene, {}},
                                         {"a defeat by Draconis", defeat_ending, {}},
                                         {"the victory", victory_ending, {}}}) {
    Saving s;
    s.saved.start();
    s.save_now(in_room(3));
    ASSERT_TRUE(s.exists(save_file_name)) << c.name;
    s.stage.state() = in_room(3);
    s.stage.type(c.keys);
    s.stage.run(c.scene);
    EXPECT_FALSE(s.exists(save_file_name)) << c.name;
  }
}

// An in-memory store that refuses to save.
class FullStore final : public SaveStore {
 public:
  Claim claim(std::string&) override { return Claim::ours; }
  Loaded load() override { return {Loaded::Kind::text, text}; }
  Saved save(std::string_view) override {
    ++attempts;
    return {false, "No space left on device"};
  }
  StoreFailure remove() override { return std::nullopt; }
  StoreFailure set_aside() override { return std::nullopt; }

  std::string text = test::saved_text(in_room(2));
  int attempts = 0;
};

TEST(SavingThatFails, IsToldOnceAtTheNextRoomPromptAndPlayGoesOn) {
  FullStore store;
  SavedGame saved(store);
  Stage stage;
  stage.game.saved_game = &saved;
  saved.start();
  stage.state() = in_room(2);
  const std::string notice = "Progress cannot be saved: No space left on device.";

  // The save fails while the player reads the room, after its prompt is out.
  stage.type({"n"});
  EXPECT_FALSE(stage.run(outside_the_cell, long_hall).input_ended);
  EXPECT_EQ(stage.find_row(notice), 0) << stage.dump();
  EXPECT_EQ(store.attempts, 1);

  stage.type({"s"});
  EXPECT_FALSE(stage.run(long_hall, outside_the_cell).input_ended);
  const int row = stage.find_row(notice);
  ASSERT_GT(row, 1) << stage.dump();  // under the description, above the prompt
  EXPECT_EQ(stage.colour(row, 1), Colour::light_red);
  EXPECT_TRUE(stage.shows(row + 1, {"? s"}));
  EXPECT_EQ(stage.colour(row + 1, 1), Colour::bright_white);

  stage.type({"n"});
  EXPECT_FALSE(stage.run(outside_the_cell, long_hall).input_ended);
  EXPECT_EQ(stage.find_row(notice), 0) << stage.dump();
  EXPECT_EQ(stage.state().room, 2);
  EXPECT_EQ(store.attempts, 3);  // every changed room is tried again
  EXPECT_EQ(store.text, test::saved_text(in_room(2)));
}

// Fails every save and every removal, with a game to continue.
class FailingStore final : public SaveStore {
 public:
  Claim claim(std::string&) override { return Claim::ours; }
  Loaded load() override { return {Loaded::Kind::text, test::saved_text(in_room(2))}; }
  Saved save(std::string_view) override { return {false, "No space left on device"}; }
  StoreFailure remove() override { return "Read-only file system"; }
  StoreFailure set_aside() override { return std::nullopt; }
};

TEST(SavingThatFails, ThenARemovalThatFailsIsToldTooAtTheNextRoomPrompt) {
  FailingStore store;
  SavedGame saved(store);
  Stage stage;
  stage.game.saved_game = &saved;
  ASSERT_EQ(saved.start().kind, SavedGame::Found::Kind::game);
  stage.state() = in_room(2);
  stage.type({"n", "q"});
  stage.run(outside_the_cell, title_menu);
  EXPECT_NE(stage.find_row("Progress cannot be saved: No space left on device."), 0)
      << stage.dump();
  // The title gives up the game, whose save stays: the next start would offer it again.
  stage.type({"1", "", ""});
  stage.run(title_menu);
  EXPECT_NE(stage.find_row("The saved game cannot be removed: Read-only file system."), 0)
      << stage.dump();
  EXPECT_EQ(stage.find_row("Progress cannot be saved: No space left on device."), 0);
}

TEST(TheFileStore, LosesItsClaimWhenItsLockOrFolderIsRemovedOrReplaced) {
  struct Case {
    const char* name;
    std::function<void(const FileStore&)> change;
    std::function<std::string(const FileStore&)> reason;
  };
  const auto lock = [](const FileStore& store) { return store.path(lock_file_name); };
  const auto folder = [](const FileStore& store) {
    std::string path = store.path("");
    path.pop_back();
    return path;
  };
  for (const Case& c : std::vector<Case>{
           {"the lock removed", [&](const FileStore& s) { std::filesystem::remove(lock(s)); },
            [&](const FileStore& s) { return lock(s) + " was removed"; }},
           {"the lock replaced",
            [&](const FileStore& s) {
              std::filesystem::remove(lock(s));
              write_file(lock(s), "");
            },
            [&](const FileStore& s) { return lock(s) + " was replaced"; }},
           {"the folder removed",
            [&](const FileStore& s) { std::filesystem::remove_all(folder(s)); },
            [&](const FileStore& s) { return folder(s) + " was removed"; }},
       }) {
    test::TempFolder home;
    FileStore store(home / "mudfangs");
    std::string reason;
    ASSERT_EQ(store.claim(reason), SaveStore::Claim::ours) << c.name;
    EXPECT_EQ(store.lost_claim(), std::nullopt) << c.name;
    c.change(store);
    EXPECT_EQ(store.lost_claim(), c.reason(store)) << c.name;
  }
}

TEST(TheFileStore, KeepsItsClaimOnAFolderReachedThroughALink) {
  test::TempFolder home;
  std::filesystem::create_directory(home / "elsewhere");
  std::filesystem::create_directory_symlink(home / "elsewhere", home / "mudfangs");
  FileStore store(home / "mudfangs");
  std::string reason;
  ASSERT_EQ(store.claim(reason), SaveStore::Claim::ours);
  EXPECT_EQ(store.lost_claim(), std::nullopt);
}

TEST(TheFileStore, NeverRemovesASaveAnotherCopyWroteSinceItsOwn) {
  test::TempFolder home;
  FileStore store(home / "mudfangs");
  std::string reason;
  ASSERT_EQ(store.claim(reason), SaveStore::Claim::ours);
  ASSERT_FALSE(store.save(test::saved_text(in_room(3))).failure);
  // Another copy's save, renamed over this one's as every save is.
  const std::string theirs = test::saved_text(in_room(5));
  write_file(store.path("theirs"), theirs);
  std::filesystem::rename(store.path("theirs"), store.path(save_file_name));
  EXPECT_FALSE(store.remove());
  EXPECT_EQ(read_file(store.path(save_file_name)), theirs);
}

TEST(ASecondCopy, FindsTheSaveInUseAndPlaysWithoutSaving) {
  Saving first;
  first.saved.start();
  first.save_now(in_room(2));
  const std::string before = read_file(first.file(save_file_name));

  FileStore same_folder(first.folder);
  test::CountingStore counted(same_folder);
  SavedGame second(counted);
  Stage stage;
  stage.game.saved_game = &second;
  stage.type({"1", "", "", "x", "", "t", "", "w"});
  stage.run(start_of_play);
  EXPECT_TRUE(
      stage.shows(1, {"You come faced to a wall, but to the north is a long, dark passageway."}));
  EXPECT_EQ(stage.find_row("Another game is using the saved game: this one is not saved."), 0);
  EXPECT_EQ(counted.saves, 0);
  EXPECT_EQ(read_file(first.file(save_file_name)), before);
}

// With no saved game to offer, the claim waits until the title is out: a start after a game
// played before claims at the first wait, and a player's first start makes no folder and no lock
// until its first save.
TEST(NothingSaved, IsClaimedOnceTheTitleIsOut) {
  for (const bool played_before : {false, true}) {
    SCOPED_TRACE(played_before ? "a game played before" : "a first start");
    Saving s;
    if (played_before) {
      FileStore earlier(s.folder);
      std::string reason;
      ASSERT_EQ(earlier.claim(reason), SaveStore::Claim::ours);
    }
    ASSERT_EQ(s.saved.start().kind, SavedGame::Found::Kind::nothing);
    s.stage.run(title_menu);  // drawn, with no key to answer it
    EXPECT_EQ(std::filesystem::exists(s.folder), played_before);
    std::string reason;
    if (played_before) {
      EXPECT_EQ(FileStore(s.folder).claim(reason), SaveStore::Claim::ours);
      ASSERT_TRUE(s.saved.due());
      s.saved.run();  // the title's wait
      EXPECT_EQ(FileStore(s.folder).claim(reason), SaveStore::Claim::in_use);
    } else {
      EXPECT_FALSE(s.saved.due());
    }
    s.save_now(in_room(3));
    EXPECT_EQ(FileStore(s.folder).claim(reason), SaveStore::Claim::in_use);
    EXPECT_EQ(s.counted.saves, 1);
    EXPECT_FALSE(s.saved.has_notice());
  }
}

// Two starts at once with nothing saved: the copy that claims first keeps the saved game,
// whether it still plays or has saved and ended since; the other is told at its next room prompt
// and never writes.
TEST(TwoStartsWithNothingSaved, LeaveTheSavedGameToTheCopyThatClaimedFirst) {
  for (const bool first_ended : {false, true}) {
    SCOPED_TRACE(first_ended ? "the first saved and ended" : "the first still plays");
    test::TempFolder home;
    const std::string folder = home / "mudfangs";
    auto first_store = std::make_unique<FileStore>(folder);
    auto first = std::make_unique<SavedGame>(*first_store);
    FileStore second_store(folder);
    test::CountingStore counted(second_store);
    SavedGame second(counted);
    ASSERT_EQ(first->start().kind, SavedGame::Found::Kind::nothing);
    ASSERT_EQ(second.start().kind, SavedGame::Found::Kind::nothing);

    first->room_entered(in_room(3));
    first->run();
    const std::string saved = read_file(first_store->path(save_file_name));
    if (first_ended) {
      first.reset();
      first_store.reset();
    }
    second.room_entered(in_room(5));
    ASSERT_TRUE(second.due());
    second.run();
    EXPECT_EQ(second.take_notice(), "Another game is using the saved game: this one is not saved.");
    second.room_entered(in_room(2));
    if (second.due()) second.run();
    second.forget();
    EXPECT_EQ(counted.saves, 0);
    EXPECT_EQ(read_file(second_store.path(save_file_name)), saved);
  }
}

TEST(NoFolder, MeansNoSavingAndOneLineSayingWhy) {
  FileStore nowhere("", "HOME is not set");
  SavedGame saved(nowhere);
  Stage stage;
  stage.game.saved_game = &saved;
  stage.type({"1", "", ""});
  stage.run(start_of_play);
  EXPECT_NE(stage.find_row("Progress cannot be saved: HOME is not set."), 0) << stage.dump();
}

TEST(TheStateFolder, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string folder;
  };
  for (const Case& c : std::vector<Case>{
           {"/x/state", "/home/a", "/x/state/mudfangs"},
           {"relative", "/home/a", "/home/a/.local/state/mudfangs"},
           {"", "/home/a", "/home/a/.local/state/mudfangs"},
           {nullptr, "/home/a", "/home/a/.local/state/mudfangs"},
           {"/x", nullptr, "/x/mudfangs"},
           {nullptr, nullptr, ""},
           {nullptr, "", ""},
       }) {
    std::string reason;
    EXPECT_EQ(state_folder(c.xdg, c.home, reason), c.folder) << (c.xdg ? c.xdg : "unset");
    EXPECT_EQ(reason, c.folder.empty() ? "HOME is not set" : "");
  }
}

}  // namespace
}  // namespace mudfangs
