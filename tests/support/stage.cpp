/*
 * Plays the game's scenes on scripted input, then lets a test check the screen they leave. Random
 * values can be queued at construction or between runs, and a run uses them up while it records
 * the scenes it enters. The trace and any unused values carry over into the next run.
 */
#include "support/stage.hpp"

#include <cmath>

#include "support/numbered_rows.hpp"

namespace mudfangs::test {

std::string describe(Key key) {
  switch (key.kind) {
    case Key::Kind::character:
      return std::string(1, key.ch);
    case Key::Kind::backspace:
      return "<bs>";
    case Key::Kind::enter:
      return "<enter>";
    case Key::Kind::end_of_input:
      return "<end>";
  }
  return "?";
}

double ScriptedRandom::random_unit() {
  if (values_.empty()) return 0.0;
  const double value = values_.front();
  values_.pop_front();
  return value;
}

Stage::Stage(const std::vector<std::string>& lines, const std::vector<double>& draws) {
  type(lines);
  random.add(draws);
}

Stage& Stage::type(const std::vector<std::string>& lines) {
  keyboard.type(lines);
  return *this;
}

Stage& Stage::draws(const std::vector<double>& values) {
  random.add(values);
  return *this;
}

RunResult Stage::run(Scene first, Scene stop) {
  return run_scenes(game, first, [&](Scene next) {
    // Tested before the push, so the scene that stops a run is not added to the trace.
    if (stop && next == stop) return false;
    trace_.push_back(next);
    return true;
  });
}

bool Stage::visited(Scene scene) const {
  for (Scene seen : trace_) {
    if (seen == scene) return true;
  }
  return false;
}

::testing::AssertionResult Stage::shows(int from, const std::vector<std::string>& lines) const {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int r = from + static_cast<int>(i);
    // The bound comes first, so row() is not called past the last row: with from at screen_rows, a
    // second line fails as off screen.
    if (r > screen_rows || row(r) != lines[i]) {
      return ::testing::AssertionFailure()
             << "row " << r << " is \"" << (r > screen_rows ? "(off screen)" : row(r))
             << "\", expected \"" << lines[i] << "\"\n"
             << dump();
    }
  }
  return ::testing::AssertionSuccess();
}

int Stage::find_row(const std::string& text) const {
  // Rows count from 1, which leaves 0 free to mean no match.
  for (int r = 1; r <= screen_rows; ++r) {
    if (row(r) == text) return r;
  }
  return 0;
}

std::string Stage::dump() const {
  return numbered_rows(screen_rows, [this](int r) { return row(r); });
}

}  // namespace mudfangs::test
