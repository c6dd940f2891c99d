#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "game/scene.hpp"
#include "support/byte_keyboard.hpp"
#include "support/draw.hpp"

namespace mudfangs {

// Failures name a scene by its function's address rather than dumping its bytes.
inline void PrintTo(Scene scene, std::ostream* out) {
  *out << "scene at " << reinterpret_cast<const void*>(scene.run);
}

}  // namespace mudfangs

namespace mudfangs::test {

// Hands out the given values of random_unit in order, then 0.
class ScriptedRandom final : public RandomSource {
 public:
  void add(const std::vector<double>& values) {
    values_.insert(values_.end(), values.begin(), values.end());
  }
  double random_unit() override;
  void seed_random() override { ++seeds; }
  std::size_t left() const { return values_.size(); }
  int seeds = 0;

 private:
  std::deque<double> values_;
};

// The key as the tests write it: the character itself, or <bs>, <enter> and <end>.
std::string describe(Key key);

// The real scenes on the virtual console, with a scripted keyboard and random source.
class Stage {
 public:
  explicit Stage(const std::vector<std::string>& lines = {}, const std::vector<double>& draws = {});

  Stage& type(const std::vector<std::string>& lines);
  Stage& draws(const std::vector<double>& values);
  GameState& state() { return game.state; }

  // Runs from first until the input ends, the program ends, or the scene stop is about to run.
  RunResult run(Scene first, Scene stop = {});
  // The scenes run so far, in order.
  const std::vector<Scene>& trace() const { return trace_; }
  bool visited(Scene scene) const;

  const Screen& screen() const { return console.screen(); }
  std::string row(int row) const { return screen().text(row); }
  Colour colour(int row, int col) const {
    return static_cast<Colour>(screen().at(row, col).colour);
  }
  std::pair<int, int> cursor() const { return {screen().row(), screen().col()}; }
  // The rows from `from` on hold exactly these texts.
  ::testing::AssertionResult shows(int from, const std::vector<std::string>& lines) const;
  // The first row (from the top) whose text is exactly this, or 0.
  int find_row(const std::string& text) const;
  // Every row as text, for failure messages.
  std::string dump() const;

  ScriptedKeyboard keyboard;
  ScriptedRandom random;
  Console console{keyboard, random};
  Game game{{}, console};

 private:
  std::vector<Scene> trace_;
};

}  // namespace mudfangs::test
