// Whatever arrives at a prompt, the game neither crashes nor spins nor writes outside its 80 by 25
// area (the terminal here is larger), and its screen stays what its model says.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/model.hpp"
#include "e2e/play.hpp"

namespace mudfangs::e2e {
namespace {

constexpr Window larger{30, 100};

struct Prompt {
  const char* name;
  std::string reach;   // clean keys that bring the game to the prompt
  std::string answer;  // a known answer, without its Enter
  // For prompts only random play leads to: how to get there after the keys, and what the clean
  // answer must show then (the model's screen for these keys, or else a text and the game's end).
  bool (*play)(PtySession&);
  std::string model_after_answer;
  const char* shown_after_answer;
};

// The whole literal, NUL bytes included.
template <std::size_t Size>
std::string bytes(const char (&literal)[Size]) {
  return std::string(literal, Size - 1);
}

// Control characters, NUL, cursor keys and other escape sequences, bracketed paste marks and
// bytes that are no UTF-8 (or UTF-8 beyond ASCII): none of it is a key the game takes.
const std::string noise_before =
    bytes("\x00\x01\x02\x07\x1b[A\x1b[1;5C\x1bOP\x1b[200~\xff\xfe\xc0\x80");
const std::string noise_after = bytes("\x1b[15~\xc3\xa9\xe2\x82\xac\x1b[201~\x0b\x0c\x1f\x1b");

struct Hostility {
  const char* name;
  std::string (*typed)(const std::string& answer);
  std::string (*model)(const std::string& answer);  // the clean keys the game must have seen
  bool ends_input;
};

const Hostility hostilities[] = {
    {"noise", [](const std::string& a) { return noise_before + a + noise_after + "\r"; },
     [](const std::string& a) { return a + "\r"; }, false},
    // Only the first 255 characters are kept: the comma far beyond them is never seen.
    {"long_line", [](const std::string& a) { return a + std::string(100000, ' ') + "zz,zz\r"; },
     [](const std::string& a) { return a + std::string(100000, ' ') + "zz,zz\r"; }, false},
    {"end_of_input", [](const std::string&) { return std::string("\x04"); },
     [](const std::string&) { return std::string(); }, true},
};

// The puzzle's word is known only once its screen is up; the cases below type it through the
// hostile input when their answer is this placeholder.
const std::string puzzle_word = "<puzzle word>";
std::string the_puzzle_word;

bool to_the_puzzle(PtySession& game) {
  return walk_to_the_puzzle(game, the_puzzle_word);
}

bool to_the_play_again_question(PtySession& game) {
  return walk_into_a_battle(game) && lose_the_battle(game);
}

const Prompt prompts[] = {
    {"menu_number", "", "3", nullptr, "", nullptr},
    {"menu_number_refused", "", "abc", nullptr, "", nullptr},
    {"help_pause", "2\r", "done", nullptr, "", nullptr},
    {"contact_pause", "4\r", "ok", nullptr, "", nullptr},
    {"story_pause", "1\r", "on", nullptr, "", nullptr},
    {"room_command", into_the_cell, "h", nullptr, "", nullptr},
    {"equip_answer", into_the_open_cell + "i\r", "9", nullptr, "", nullptr},
    {"battle_reply", "", "q", walk_into_a_battle, "", nullptr},  // q: the title again
    {"puzzle_answer", "", puzzle_word, to_the_puzzle, "", "The door swings open"},
    {"play_again", "", "n", to_the_play_again_question, "", "Shopkeeper:"},
};

struct Case {
  Prompt prompt;
  Hostility hostility;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.prompt.name << "/" << c.hostility.name;
}

class HostileInput : public ::testing::TestWithParam<Case> {};

TEST_P(HostileInput, IsTakenAsTheCleanKeysAndNothingElse) {
  const Prompt& prompt = GetParam().prompt;
  const Hostility& hostility = GetParam().hostility;
  PtySession game({.window = larger});
  game.type(prompt.reach);
  ASSERT_TRUE(wait_for_model(game, model_after(prompt.reach).screen));
  if (prompt.play) {
    ASSERT_TRUE(prompt.play(game)) << game.screen().dump();
  }

  const std::string answer = prompt.answer == puzzle_word ? the_puzzle_word : prompt.answer;
  game.type(hostility.typed(answer));
  if (prompt.answer == puzzle_word && !hostility.ends_input) {
    EXPECT_TRUE(game.wait_for_text(prompt.shown_after_answer)) << game.screen().dump();
    return;
  }
  if (prompt.shown_after_answer || (prompt.play && hostility.ends_input)) {
    const std::optional<int> status = game.wait_exit();
    ASSERT_TRUE(status) << game.screen().dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
    if (!hostility.ends_input) {
      EXPECT_NE(game.screen().text().find(prompt.shown_after_answer), std::string::npos)
          << game.screen().dump();
    }
    return;
  }
  if (prompt.play) {
    EXPECT_TRUE(wait_for_model(game, model_after(prompt.model_after_answer).screen));
    return;
  }
  const Model expected = model_after(prompt.reach + hostility.model(prompt.answer));
  if (expected.program_ended || hostility.ends_input) {
    const std::optional<int> status = game.wait_exit();
    ASSERT_TRUE(status) << game.screen().dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(same_settings(game.settings_now(), game.settings_before()));
  }
  // After end of input the cursor has gone below the last row, for the shell.
  EXPECT_TRUE(wait_for_model(game, expected.screen, !hostility.ends_input));
}

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const Prompt& prompt : prompts) {
    for (const Hostility& hostility : hostilities) cases.push_back({prompt, hostility});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Prompts, HostileInput, ::testing::ValuesIn(all_cases()),
                         [](const auto& test) {
                           return std::string(test.param.prompt.name) + "_" +
                                  test.param.hostility.name;
                         });

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct Burst {
  const char* name;
  std::string typed;  // all at once, the last line ending the program
  std::string model_keys;
};

void PrintTo(const Burst& burst, std::ostream* out) {
  *out << burst.name;
}

class Bursts : public ::testing::TestWithParam<Burst> {};

TEST_P(Bursts, ThousandsOfLinesTypedAheadAreEachTakenInTurn) {
  PtySession game({.window = larger});
  ASSERT_TRUE(wait_for_model(game, model_after("").screen));
  game.type(GetParam().typed);
  const std::optional<int> status = game.wait_exit();
  ASSERT_TRUE(status) << game.screen().dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(wait_for_model(game, model_after(GetParam().model_keys).screen));
}

const std::string menu_burst = repeat("2\r\r", 1500) + repeat("4\r\r", 500) + "3\r";
const std::string room_burst = into_the_open_cell + repeat("n\r\rh\r\rN\r", 1000) + "q\r3\r";

INSTANTIATE_TEST_SUITE_P(
    Lines, Bursts,
    ::testing::Values(Burst{"menu_help_and_contact", menu_burst, menu_burst},
                      Burst{"room_commands", room_burst, room_burst},
                      Burst{"refused_noisy_lines",
                            repeat(noise_before + "a,b" + noise_after + "\r", 3000) + "3\r",
                            repeat("a,b\r", 3000) + "3\r"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mudfangs::e2e
