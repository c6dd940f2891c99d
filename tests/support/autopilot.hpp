#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.hpp"
#include "game/scene.hpp"

namespace mudfangs::harness {

class Emulator;

// What the game waits for, read off the screen as a player reads it.
enum class Prompt { unknown, menu, pause, equip, play_again, battle, puzzle, room };
struct Reading {
  Prompt prompt = Prompt::unknown;
  std::string_view puzzle_answer;  // the word that opens the door, at the puzzle's prompt
  std::string question;            // the prompt's text, or the row above when the row is empty
};
// From the text left of the cursor and the row above it.
Reading read_prompt(std::string_view line, std::string_view above);
Reading read_prompt(const Screen& screen);
Reading read_prompt(const Emulator& screen);

// Plays the game in process by reading the prompt on the screen and the game state, and keeps every
// line it types, so that the same game can be replayed with a ScriptedKeyboard. It plays to win:
// the key, the mallet, the wall, the fire scroll, the ice, the lance, the door and its puzzle,
// the potion, the secret passage and the saber, then battles by the well up to the top level,
// and then the ladder and Draconis.
class Autopilot final : public Keyboard {
 public:
  explicit Autopilot(std::size_t most_lines = 100000) : most_lines_(most_lines) {}
  // The game to look at; set before the first key is asked for.
  void watch(const Game& game) { game_ = &game; }
  Key next_key() override;

  const std::vector<std::string>& lines() const { return lines_; }
  // The play-again question came: this game was lost. The input ends there.
  bool lost() const { return lost_; }
  // A prompt came that the pilot does not know; the input ended there.
  const std::string& stuck_at() const { return stuck_at_; }

 private:
  std::string decide();
  std::string room_command();
  std::string battle_reply(bool final_battle);
  std::string walk_to(int goal) const;

  const Game* game_ = nullptr;
  std::size_t most_lines_;
  std::vector<std::string> lines_;
  std::deque<Key> keys_;
  bool ended_ = false;
  bool lost_ = false;
  std::string stuck_at_;
  bool in_hidden_room_ = false;
  bool no_potions_ = false;
  bool no_bombs_ = false;
  std::string equip_;  // the answer for the equip prompt that the last i opens
};

// A game the pilot won on the game's own source under a fixed seed: the seed and every line typed,
// for the real executable (or the page) to replay with that seed.
struct WonGame {
  std::uint32_t seed = 0;
  std::vector<std::string> lines;
};
// The first seed from 1 to last_seed on which the pilot wins; nothing when none does.
std::optional<WonGame> first_won_game(std::uint32_t last_seed);

}  // namespace mudfangs::harness
