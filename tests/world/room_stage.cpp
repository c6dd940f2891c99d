/*
 * Sets up a new game for room tests, plays typed lines in it and splits the screen into
 * description and answer. Both halves are measured from the last command line, so they describe
 * the latest drawing only.
 */
#include "world/room_stage.hpp"

#include "flow/way_back.hpp"
#include "game/draws.hpp"
#include "state/game_state.hpp"

namespace mudfangs::test {

RoomStage::RoomStage() {
  reset_for_new_game(state(), console);
  // Set after the reset, so that 100 stands whatever the reset leaves there.
  state().encounter_at = 100;
}

Scene RoomStage::play(Scene room, const std::vector<std::string>& lines) {
  type(lines);
  // The trace grows over several plays on one stage. The room itself lands at index before, its
  // successor at before + 1.
  const std::size_t before = trace().size();
  run(room);
  return trace().size() > before + 1 ? trace()[before + 1] : Scene{};
}

int RoomStage::command_row() const {
  // Searching upwards finds the latest prompt when a refused line has left an earlier one above
  // it.
  for (int r = screen().last_used_row(); r >= 1; --r) {
    const std::string text = row(r);
    if (text == "?" || text.rfind("? ", 0) == 0) return r;
  }
  // With no prompt on the screen, answer() returns every row in use and description() none.
  return 0;
}

std::vector<std::string> RoomStage::answer() const {
  std::vector<std::string> lines;
  for (int r = command_row() + 1; r <= screen().last_used_row(); ++r) lines.push_back(row(r));
  return lines;
}

std::vector<std::string> RoomStage::description() const {
  std::vector<std::string> lines;
  for (int r = 1; r < command_row(); ++r) lines.push_back(row(r));
  return lines;
}

std::vector<std::string> RoomStage::paused(std::vector<std::string> lines) {
  lines.emplace_back("Press Enter.");
  return lines;
}

void expect_answers(const std::vector<Answer>& answers) {
  for (const Answer& a : answers) {
    RoomStage stage;
    a.given(stage.state());
    // Read after given has run, since given may set steps itself.
    const int steps = stage.state().steps;
    stage.play(a.room, {a.command});
    EXPECT_EQ(stage.trace().back(), Scene(pause_then_room)) << a.name;
    EXPECT_EQ(stage.answer(), RoomStage::paused(a.printed)) << a.name << "\n" << stage.dump();
    EXPECT_TRUE(a.then(stage.state())) << a.name;
    EXPECT_EQ(stage.state().steps, steps) << a.name;
  }
}

}  // namespace mudfangs::test
