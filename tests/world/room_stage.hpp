#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/stage.hpp"

namespace mudfangs::test {

// A game just begun (the reset values), with no battle due for a long while.
class RoomStage : public Stage {
 public:
  RoomStage();

  // Types the lines and runs from the room until the input ends; returns the scene after it.
  Scene play(Scene room, const std::vector<std::string>& lines);
  // The rows below the last command line ("? ..."), up to the last row in use.
  std::vector<std::string> answer() const;
  // The room's description: the rows above its command line.
  std::vector<std::string> description() const;
  // The lines of an answer and the common pause that follows it.
  static std::vector<std::string> paused(std::vector<std::string> lines);

 private:
  int command_row() const;
};

// One command in a prepared room: what it prints before the common pause, and what it changes.
struct Answer {
  const char* name;
  Scene room;
  std::function<void(GameState&)> given;
  const char* command;
  std::vector<std::string> printed;
  std::function<bool(const GameState&)> then;
};

// Each answer in a room of its own, checked for its lines, its pause, its change and no step.
void expect_answers(const std::vector<Answer>& answers);

inline void fresh(GameState&) {}
inline bool any_state(const GameState&) {
  return true;
}

}  // namespace mudfangs::test
