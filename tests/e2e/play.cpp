#include "e2e/play.hpp"

#include <vector>

#include "support/autopilot.hpp"

namespace mudfangs::e2e {
namespace {

using harness::Prompt;
using harness::read_prompt;

bool attacked(const Emulator& screen) {
  return harness::facts::monster_attacks(screen.row(1));
}

bool at_battle_question(const Emulator& screen) {
  return read_prompt(screen).prompt == Prompt::battle;
}

// Answers the monster's opening pause; true once its question waits.
bool face_the_monster(PtySession& game) {
  game.type("\r");
  return game.wait_for([&] { return at_battle_question(game.screen()); });
}

}  // namespace

bool walk_into_a_battle(PtySession& game) {
  std::vector<std::string> after_steps{into_the_open_cell};  // the keys typed after each step
  game.type(into_the_open_cell);
  if (!wait_for_model(game, model_after(into_the_open_cell).screen)) return false;
  const Emulator& screen = game.screen();
  for (int step = 1; step <= 9; ++step) {
    const char* move = step == 1 ? "w\r" : (step % 2 == 0 ? "n\r" : "s\r");
    after_steps.push_back(after_steps.back() + move);
    game.type(move);
    // The model's battle comes at the fifth step, since its draws are all 0. Until the real
    // game's comes, it shows the room as the model did at the third or fourth step.
    const Screen room = model_after(after_steps[step < 5 ? step : 4 - step % 2]).screen;
    if (!game.wait_for([&] { return attacked(screen) || screen.difference(room).empty(); })) {
      return false;
    }
    if (attacked(screen)) return face_the_monster(game);
  }
  return false;
}

bool walk_to_the_puzzle(PtySession& game, std::string& answer) {
  const Emulator& screen = game.screen();
  const std::string way[] = {"w\r", "n\r", "w\r", "w\r"};  // to the picture hall, no battle yet
  for (int attempt = 0; attempt < 30; ++attempt) {
    std::string keys = into_the_open_cell;
    for (const std::string& move : way) keys += move;
    game.type(keys);
    if (!wait_for_model(game, model_after(keys).screen)) return false;
    game.type("s\r");
    const auto at_the_door = [&] {
      return screen.row(1) == "A normal square room" && read_prompt(screen).prompt == Prompt::room;
    };
    if (!game.wait_for([&] { return attacked(screen) || at_the_door(); })) return false;
    if (attacked(screen)) {
      if (!face_the_monster(game)) return false;
      game.type("q\r");  // back to the title, for a new game with new draws
      if (!wait_for_model(game, model_after("").screen)) return false;
      continue;
    }
    game.type("x\r");
    if (!game.wait_for([&] { return read_prompt(screen).prompt == Prompt::puzzle; })) return false;
    answer = read_prompt(screen).puzzle_answer;
    return true;
  }
  return false;
}

bool lose_the_battle(PtySession& game) {
  const Emulator& screen = game.screen();
  for (int turn = 0; turn < 500; ++turn) {
    Prompt prompt = Prompt::unknown;
    const bool known = game.wait_for([&] {
      prompt = read_prompt(screen).prompt;
      return prompt == Prompt::play_again || prompt == Prompt::battle || prompt == Prompt::pause;
    });
    if (!known) return false;
    if (prompt == Prompt::play_again) return true;
    // No weapon and no blow drawn yet: x keeps the blow of 0.
    const char* reply = prompt == Prompt::battle ? "x\r" : "\r";
    const auto cursor = screen.cursor();
    game.type(reply);
    if (!game.wait_for([&] { return screen.cursor() != cursor; })) return false;
  }
  return false;
}

}  // namespace mudfangs::e2e
