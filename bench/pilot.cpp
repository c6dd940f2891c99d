/*
 * Plays the game unattended: when the game asks for a key, the pilot hands one out from a queue,
 * and an empty queue is refilled with a whole line worked out from the screen and the game's
 * state. The text around the cursor decides which question is open, and battles and room prompts
 * each have their own routine. Room commands follow a fixed list of goals checked against the live
 * state, with a breadth-first search over a table of ways between rooms. Little is remembered from
 * one line to the next, so the state must be current when a line's first key is asked for.
 */
#include "pilot.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace mudfangs::bench {
namespace {

// The ways out of each room that the pilot uses, as (letter, room); a way that needs something
// opened first names the flag in `open`.
enum class Needs { nothing, gate, wall, ice, door };
struct Way {
  char letter;
  int to;
  Needs needs = Needs::nothing;
};

// The index is the room number. No way leads to 0, 7 or 14; their empty lists keep the later rooms
// at their own index.
const std::array<std::vector<Way>, 22> ways{{
    {},
    {{'w', 2, Needs::gate}},
    {{'n', 3}},
    {{'n', 4}, {'s', 2}, {'w', 15}},
    {{'e', 6, Needs::wall}, {'s', 3}, {'w', 5}},
    {{'e', 4}},
    {{'e', 8}, {'w', 4}},
    {},
    {{'n', 9}, {'w', 6}},
    {{'n', 10, Needs::ice}, {'s', 8}},
    {{'n', 12}, {'e', 13}, {'s', 9}, {'w', 11}},
    {{'e', 10}},
    {{'s', 10}},
    {{'w', 10}},
    {},
    {{'e', 3}, {'w', 16}},
    {{'e', 15}, {'s', 20}, {'w', 17}},
    {{'n', 18}, {'e', 16}},
    {{'n', 19}, {'s', 17}},
    {{'s', 18}},
    {{'n', 16}, {'e', 21, Needs::door}},
    {{'w', 20}},
}};

// The room of each passage number, 1 to 8.
constexpr std::array<int, 9> passage_room{0, 6, 15, 17, 3, 10, 2, 8, 13};
// The candidate rooms in the order of GameState::passage_found.
constexpr std::array<int, 8> passage_flag_rooms{2, 3, 6, 8, 10, 13, 15, 17};

// The wall puzzle's prompts as they begin, and their words.
struct PuzzleAnswer {
  std::string_view prompt;
  std::string_view word;
};
// The prompts are matched as the game prints them, so their spelling must stay as it is here.
constexpr std::array<PuzzleAnswer, 5> puzzle_answers{{{"nothing is what it", "seems"},
                                                      {"cats have 9", "lives"},
                                                      {"eqyptians believed", "cats"},
                                                      {"what goes up must come", "down"},
                                                      {"peter piper picked", "peppers"}}};

// Indexed by level, 1 to 6: the hit points at which the pilot counts itself healthy. Entry 0 is
// padding.
constexpr std::array<int, 7> most_hp{0, 30, 55, 90, 140, 200, 300};

bool open(const GameState& state, Needs needs) {
  switch (needs) {
    case Needs::nothing:
      return true;
    case Needs::gate:
      return state.cell_gate_open;
    case Needs::wall:
      return state.stone_wall_destroyed;
    case Needs::ice:
      return state.ice_wall_melted;
    case Needs::door:
      return state.door_unlocked;
  }
  return false;
}

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool ends_with(std::string_view text, std::string_view end) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// A new line is decided on only when the last one has been handed out to its enter key, so the
// screen read then already shows the answer to it. Once ended_ is set and the queue is empty, each
// further call gives end_of_input.
Key Pilot::next_key() {
  if (keys_.empty() && !ended_) {
    if (game_ == nullptr || lines_.size() >= most_lines_) {
      ended_ = true;
    } else {
      std::string line = decide();
      // decide() may end the run; its returned text is then dropped and not recorded in lines_.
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

// Tests the prompt on the cursor's row from the most particular to the plainest and returns the
// line to type, without its enter. An empty string means enter alone, unless ended_ was set on the
// way.
std::string Pilot::decide() {
  const Screen& screen = game_->console.screen();
  const std::string prompt = screen.text(screen.row());
  const std::string above = screen.row() > 1 ? screen.text(screen.row() - 1) : std::string();
  const GameState& state = game_->state;

  if (starts_with(prompt, "Which do you choose?")) return "1";
  if (starts_with(prompt, "Press ")) return "";
  if (starts_with(prompt, "What would you like to equip?")) {
    std::string answer;
    // The swap empties equip_, so a choice is given once and a repeated question gets a bare
    // enter.
    answer.swap(equip_);
    return answer;
  }
  if (starts_with(prompt, "Would you like to play again?")) {
    lost_ = true;
    ended_ = true;
    return "";
  }
  // The question of form A fills its row, so the cursor stands at the start of the next one.
  const bool battle = (prompt.empty() && ends_with(above, "(q)uit the game?")) ||
                      (prompt == "?" && ends_with(above, "(q)uit the game."));
  // This must come before the plain "?" test below: one form of the battle question also has "?"
  // as its prompt and would be answered with a room command.
  if (battle) return battle_reply(state.room == 14);
  if (state.room == 20 && above == "How would you like to arrange the letters in the slots?") {
    for (const PuzzleAnswer& puzzle : puzzle_answers) {
      if (starts_with(prompt, puzzle.prompt)) return std::string(puzzle.word);
    }
  }
  if (prompt == "?") return room_command();
  // No known question is open, so the run stops here and keeps the text that it could not answer.
  stuck_at_ = prompt.empty() ? above : prompt;
  ended_ = true;
  return "";
}

std::string Pilot::battle_reply(bool final_battle) {
  const GameState& state = game_->state;
  const Screen& screen = game_->console.screen();
  for (int row = 1; row <= screen.row(); ++row) {
    const std::string text = screen.text(row);
    if (starts_with(text, "You don't have any heal potions")) no_potions_ = true;
    if (starts_with(text, "You don't have any bombs")) no_bombs_ = true;
  }
  if (state.heal_potions > 0) no_potions_ = false;
  if (state.bombs > 0) no_bombs_ = false;
  // Healing starts below this mark and goes before bombs. In an ordinary battle 19 hit points call
  // for a potion and 20 do not.
  const int danger = final_battle ? 40 : 20;
  if (state.hp < danger && !no_potions_ && state.heal_potions > 0) return "h";
  if (final_battle && !no_bombs_ && state.bombs > 0) return "b";
  return "a";
}

// The goal must not be the current room, whose entry in first is still a null character;
// room_command tests for that before each call.
std::string Pilot::walk_to(int goal) const {
  // Breadth first over the ways that are open now; returns the first letter of a shortest way.
  const GameState& state = game_->state;
  std::array<char, 22> first{};
  std::array<bool, 22> seen{};
  std::deque<int> queue{state.room};
  seen[static_cast<std::size_t>(state.room)] = true;
  while (!queue.empty()) {
    const int here = queue.front();
    queue.pop_front();
    if (here == goal) return std::string(1, first[static_cast<std::size_t>(here)]);
    for (const Way& way : ways[static_cast<std::size_t>(here)]) {
      if (!open(state, way.needs) || seen[static_cast<std::size_t>(way.to)]) continue;
      seen[static_cast<std::size_t>(way.to)] = true;
      // A room next to the start notes the letter of its way, and rooms further on inherit it.
      // From room 2 to 15 the search passes 3, noted as 'n', so 15 gets 'n' too; the next call,
      // from room 3, gives 'w'.
      first[static_cast<std::size_t>(way.to)] =
          here == state.room ? way.letter : first[static_cast<std::size_t>(here)];
      queue.push_back(way.to);
    }
  }
  return "q";  // no way: give the game up
}

// Returns the command for the first goal not yet reached. The order matters, since each step opens
// ways that later ones walk: the wall must be down before room 9 can be reached, and the ice
// melted before room 11.
std::string Pilot::room_command() {
  const GameState& state = game_->state;
  const int room = state.room;
  const int level = state.level >= 1 && state.level <= 6 ? state.level : 1;
  // Set when "z" was sent at the last room prompt; the command after it is "t", whatever the other
  // goals say.
  if (in_hidden_room_) {
    in_hidden_room_ = false;
    return "t";
  }
  // Equip what is better than what is worn, one thing per visit to the inventory.
  if (state.leather_armor == ItemState::owned) {
    // The digit waits in equip_ until decide() meets the equip question that "i" leads to.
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

  auto at = [&](int goal, const char* command) { return room == goal ? command : nullptr; };
  if (room == 1) {
    if (state.key_found == 0) return "x";
    if (state.key_found == 1) return "t";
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
  if (state.saber == ItemState::not_owned && state.passage_location >= 1 &&
      state.passage_location <= 8) {
    const int hidden = passage_room[static_cast<std::size_t>(state.passage_location)];
    if (room != hidden) return walk_to(hidden);
    // Finds the flag that belongs to the room: passage 3 is in room 17, which stands at index 7.
    // Both tables hold the same eight rooms, so the search ends; a room changed in one must be
    // changed in the other.
    std::size_t index = 0;
    while (passage_flag_rooms[index] != hidden) ++index;
    if (!state.passage_found[index]) return "x";
    in_hidden_room_ = true;
    return "z";
  }
  // Battles by the well until the top level, healing at the well after each.
  const bool healthy = state.hp >= most_hp[static_cast<std::size_t>(level)];
  if (state.level < 6) {
    // Leaving by "s" and coming back by "n" from room 10 makes the round. At level 2 with 50 hit
    // points, below the 55 needed, the pilot stays and sends "d" instead.
    if (room == 12) return healthy ? "s" : "d";
    return room == 10 ? "n" : walk_to(12);
  }
  if (!healthy) return room == 12 ? "d" : walk_to(12);
  return room == 13 ? "d" : walk_to(13);
}

}  // namespace mudfangs::bench
