#include "e2e/play.hpp"

#include <vector>

#include "e2e/model.hpp"

namespace mudfangs::e2e {
namespace {

bool attacked(const Emulator& screen) {
  return screen.row(1) == "A PUDGIE attacks!" || screen.row(1) == "A GOBLIN attacks!";
}

bool at_battle_question(const Emulator& screen) {
  return screen.row(1) == battle_question + "?" && screen.cursor() == std::pair{2, 1};
}

// The text left of the cursor on its row.
std::string before_cursor(const Emulator& screen) {
  const auto [row, col] = screen.cursor();
  return screen.row(row).substr(0, static_cast<std::size_t>(col - 1));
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
    if (!game.wait_for([&] { return attacked(screen) || matches(screen, room); })) return false;
    if (attacked(screen)) {
      game.type("\r");
      return game.wait_for([&] { return at_battle_question(screen); });
    }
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
      return screen.row(1) == "A normal square room" && before_cursor(screen) == "?";
    };
    if (!game.wait_for([&] { return attacked(screen) || at_the_door(); })) return false;
    if (attacked(screen)) {
      game.type("\r");
      if (!game.wait_for([&] { return at_battle_question(screen); })) return false;
      game.type("q\r");  // back to the title, for a new game with new draws
      if (!wait_for_model(game, model_after("").screen)) return false;
      continue;
    }
    game.type("x\r");
    const std::string question = "How would you like to arrange the letters in the slots?";
    if (!game.wait_for([&] { return screen.row(6) == question && screen.cursor().first == 7; })) {
      return false;
    }
    const std::pair<const char*, const char*> words[] = {{"nothing is what it", "seems"},
                                                         {"cats have 9", "lives"},
                                                         {"eqyptians", "cats"},
                                                         {"what goes up must come", "down"},
                                                         {"peter piper", "peppers"}};
    for (const auto& [start, word] : words) {
      if (screen.row(7).rfind(start, 0) == 0) answer = word;
    }
    return !answer.empty();
  }
  return false;
}

bool lose_the_battle(PtySession& game) {
  const Emulator& screen = game.screen();
  const std::string play_again = "Would you like to play again? (y/n)";
  for (int turn = 0; turn < 500; ++turn) {
    std::string reply;
    const bool known = game.wait_for([&] {
      const std::string prompt = before_cursor(screen);
      if (prompt == play_again) return true;
      if (at_battle_question(screen)) {
        reply = "x\r";  // no weapon and no blow drawn yet: the kept blow of 0
      } else if (prompt == "Press Enter" || prompt == "Press Enter." ||
                 prompt == "Press Any Key To Continue") {
        reply = "\r";
      } else {
        return false;
      }
      return true;
    });
    if (!known) return false;
    if (reply.empty()) return true;
    const auto cursor = screen.cursor();
    game.type(reply);
    if (!game.wait_for([&] { return screen.cursor() != cursor; })) return false;
  }
  return false;
}

}  // namespace mudfangs::e2e
