/*
 * Turns what the screen asks into typed lines that carry a game forward. Each time the key queue
 * runs dry, the prompt at the cursor is classified, the game state picks an answer, and that
 * answer is queued as characters plus Enter and recorded. Room prompts follow a fixed list of
 * goals, with a path search between rooms. The input ends at a lost game, an unknown prompt or the
 * line limit, and the seed search at the end tells a won game by the input not having ended.
 */
#include "support/autopilot.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/random.hpp"
#include "menus/title_menu.hpp"
#include "state/levels.hpp"
#include "support/game_facts.hpp"
#include "support/pty_session.hpp"

namespace mudfangs::harness {
namespace {

using facts::Lock;
using facts::Way;

// Reads the live state, so a path that walk_to could not use before opens up as soon as its
// obstacle is gone.
bool open(const GameState& state, Lock lock) {
  switch (lock) {
    case Lock::none:
      return true;
    case Lock::gate:
      return state.cell_gate_open;
    case Lock::wall:
      return state.stone_wall_destroyed;
    case Lock::ice:
      return state.ice_wall_melted;
    case Lock::door:
      return state.door_unlocked;
  }
  return false;
}

// The result is a view into the caller's text. Text that is empty or all blanks gives npos and so
// an empty view.
std::string_view trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace

Reading read_prompt(std::string_view line, std::string_view above) {
  line = trimmed(line);
  above = trimmed(above);
  Reading reading;
  reading.question = line.empty() ? above : line;
  // Returns a copy of reading, so the question, and the puzzle answer where there is one, must be
  // filled in before this is called.
  const auto is = [&](Prompt prompt) {
    reading.prompt = prompt;
    return reading;
  };
  if (line.starts_with(facts::menu_question)) return is(Prompt::menu);
  if (line.starts_with(facts::pause_start)) return is(Prompt::pause);
  if (line.starts_with(facts::equip_question)) return is(Prompt::equip);
  if (line == facts::play_again) return is(Prompt::play_again);
  // The question of one form fills its row, so the cursor stands at the start of the next one;
  // the other form is a line of its own with the "? " below it.
  if ((line.empty() && above == facts::battle_question + "?") ||
      (line == facts::room_prompt && above == facts::battle_question + ".")) {
    return is(Prompt::battle);
  }
  // Must come after the battle test, because one battle form has this same prompt on its line and
  // differs only in the row above.
  if (line == facts::room_prompt) return is(Prompt::room);
  if (above == facts::puzzle_question) {
    for (const facts::Riddle& riddle : facts::riddles) {
      if (line.starts_with(riddle.prompt)) {
        reading.puzzle_answer = riddle.answer;
        return is(Prompt::puzzle);
      }
    }
  }
  return reading;
}

Reading read_prompt(const Screen& screen) {
  // Columns count from 1, so a cursor in column 1 gives an empty line and the row above becomes
  // the question.
  const std::string line =
      screen.text(screen.row()).substr(0, static_cast<std::size_t>(screen.col() - 1));
  return read_prompt(line, screen.row() > 1 ? screen.text(screen.row() - 1) : std::string());
}

Reading read_prompt(const Emulator& screen) {
  const int row = screen.cursor().first;
  return read_prompt(screen.before_cursor(), row > 1 ? screen.row(row - 1) : std::string());
}

Key Autopilot::next_key() {
  // A new line is decided only once the last one, Enter included, has been handed out, so the
  // screen read is the one the game shows while waiting for more.
  if (keys_.empty() && !ended_) {
    if (game_ == nullptr || lines_.size() >= most_lines_) {
      ended_ = true;
    } else {
      std::string line = decide();
      // When decide ends the input, its empty string is no answer: without this return an extra
      // Enter would be typed and recorded.
      if (ended_) return {Key::Kind::end_of_input};
      for (char ch : line) keys_.push_back({Key::Kind::character, ch});
      keys_.push_back({Key::Kind::enter});
      lines_.push_back(std::move(line));
    }
  }
  if (keys_.empty()) return {Key::Kind::end_of_input};
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::string Autopilot::decide() {
  const Reading reading = read_prompt(game_->console.screen());
  switch (reading.prompt) {
    case Prompt::menu:
      return "1";
    case Prompt::pause:
      return "";
    case Prompt::equip:
      // Hands the choice over and clears it, so another equip prompt without a new choice gets
      // just Enter.
      return std::exchange(equip_, {});
    case Prompt::play_again:
      lost_ = true;
      ended_ = true;
      return "";
    case Prompt::battle:
      return battle_reply(game_->state.room == 14);
    case Prompt::puzzle:
      return std::string(reading.puzzle_answer);
    case Prompt::room:
      return room_command();
    case Prompt::unknown:
      break;
  }
  stuck_at_ = reading.question;
  ended_ = true;
  return "";
}

std::string Autopilot::battle_reply(bool final_battle) {
  const GameState& state = game_->state;
  const Screen& screen = game_->console.screen();
  for (int row = 1; row <= screen.row(); ++row) {
    const std::string text = screen.text(row);
    if (text.starts_with("You don't have any heal potions")) no_potions_ = true;
    if (text.starts_with("You don't have any bombs")) no_bombs_ = true;
  }
  if (state.heal_potions > 0) no_potions_ = false;
  if (state.bombs > 0) no_bombs_ = false;
  // Healing comes before bombs. With 25 hp and a potion in hand, the final battle answers h, while
  // any other battle goes on to attack.
  const int danger = final_battle ? 40 : 20;
  if (state.hp < danger && !no_potions_ && state.heal_potions > 0) return "h";
  if (final_battle && !no_bombs_ && state.bombs > 0) return "b";
  return "a";
}

// The goal must differ from the current room, whose entry in first is still the null character.
std::string Autopilot::walk_to(int goal) const {
  // Breadth first over the ways that are open now; returns the first letter of a shortest way.
  const GameState& state = game_->state;
  // Both arrays are indexed by room number, so rooms must lie in 0 to 21; a way to 0 counts as no
  // way.
  std::array<char, 22> first{};
  std::array<bool, 22> seen{};
  std::deque<int> queue{state.room};
  seen[static_cast<std::size_t>(state.room)] = true;
  while (!queue.empty()) {
    const int here = queue.front();
    queue.pop_front();
    if (here == goal) return std::string(1, first[static_cast<std::size_t>(here)]);
    for (const Way& way : facts::ways[static_cast<std::size_t>(here)]) {
      if (way.to == 0 || !open(state, way.lock) || seen[static_cast<std::size_t>(way.to)]) continue;
      seen[static_cast<std::size_t>(way.to)] = true;
      // Rooms next to the start take the letter of their way, and later rooms inherit it. Say n
      // leads from 4 to 5: then each room first reached through 5 also gets n.
      first[static_cast<std::size_t>(way.to)] =
          here == state.room ? way.letter : first[static_cast<std::size_t>(here)];
      queue.push_back(way.to);
    }
  }
  return "q";  // no way: give the game up
}

// The goals are tested in order against the state at each call, so a battle or detour on the way
// needs no bookkeeping: the next call picks up the first goal still unmet.
std::string Autopilot::room_command() {
  const GameState& state = game_->state;
  const int room = state.room;
  if (in_hidden_room_) {
    in_hidden_room_ = false;
    return "t";
  }
  // Equip what is better than what is worn, one thing per visit to the inventory.
  if (state.leather_armor == ItemState::owned) {
    // Set before i is typed, because decide hands it out at the equip prompt that follows.
    equip_.assign(1, '8');
    return "i";
  }
  if (state.saber == ItemState::owned) {
    equip_.assign(1, '9');
    return "i";
  }
  if (state.lance == ItemState::owned && state.saber == ItemState::not_owned) {
    equip_.assign(1, '6');
    return "i";
  }

  // Null stands for being elsewhere, which lets the caller fall through to walk_to.
  auto at = [&](int goal, const char* command) { return room == goal ? command : nullptr; };
  if (room == 1) {
    if (state.key_found == KeyState::not_found) return "x";
    if (state.key_found == KeyState::lying_there) return "t";
    return "w";
  }
  if (!state.has_mallet) {
    if (const char* c = at(19, state.chest_opened ? "t" : "x")) return c;
    return walk_to(19);
  }
  if (!state.stone_wall_destroyed) return room == 4 ? "m" : walk_to(4);
  if (!state.has_fire_scroll) return room == 5 ? "t" : walk_to(5);
  if (!state.ice_wall_melted) return room == 9 ? "c" : walk_to(9);
  if (state.lance == ItemState::not_owned) return room == 11 ? "t" : walk_to(11);
  if (!state.door_unlocked) return room == 20 ? "x" : walk_to(20);
  if (!state.vents_found) return room == 21 ? "t" : walk_to(21);
  const auto passage = std::find_if(passages.begin(), passages.end(), [&](const Passage& p) {
    return p.location == state.passage_location;
  });
  if (state.saber == ItemState::not_owned && passage != passages.end()) {
    if (room != passage->room) return walk_to(passage->room);
    // The position in passages is also the index into passage_found. x is typed until the passage
    // is found, then z, and the flag makes the next room prompt answer t.
    if (!state.passage_found[static_cast<std::size_t>(passage - passages.begin())]) return "x";
    in_hidden_room_ = true;
    return "z";
  }
  // Battles by the well until the top level, healing at the well after each.
  const bool healthy = state.hp >= level_row(state.level).max_hp;
  if (state.level < 6) {
    if (room == 12) return healthy ? "s" : "d";
    return room == 10 ? "n" : walk_to(12);
  }
  if (!healthy) return room == 12 ? "d" : walk_to(12);
  return room == 13 ? "d" : walk_to(13);
}

std::optional<WonGame> first_won_game(std::uint32_t last_seed) {
  // Each seed gets a new pilot, random source and console, so nothing carries over from a failed
  // run. watch must come before run_scenes, since a pilot without a game ends its input at the
  // first key.
  for (std::uint32_t seed = 1; seed <= last_seed; ++seed) {
    Autopilot pilot;
    ClockRandom random(seed);
    Console console(pilot, random);
    Game game{{}, console};
    pilot.watch(game);
    if (!run_scenes(game, title_menu).input_ended) return WonGame{seed, pilot.lines()};
  }
  return std::nullopt;
}

}  // namespace mudfangs::harness
