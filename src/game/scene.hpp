#pragma once

#include <cstdint>
#include <functional>

#include "console/console.hpp"
#include "state/game_state.hpp"

namespace mudfangs {

// What every scene works on: the one game state and the console.
struct Game {
  GameState state;
  Console& console;
};

// A scene draws, reads what it needs, changes the state and names the next scene. The empty scene
// ends the program.
struct Scene {
  using Function = Scene (*)(Game&);
  constexpr Scene() = default;
  constexpr Scene(Function function) : run(function) {}  // NOLINT: a scene is its function
  explicit constexpr operator bool() const { return run != nullptr; }
  friend constexpr bool operator==(Scene, Scene) = default;

  Function run = nullptr;
};

// Ends the program at once; the screen keeps what it shows.
constexpr Scene end_program() {
  return {};
}

struct RunResult {
  bool input_ended = false;  // the keyboard ran out, rather than a scene ending the program
  std::uint64_t scenes = 0;
};

// Called before each scene with the scene about to run; returning false stops the loop there.
using SceneWatch = std::function<bool(Scene next)>;

// The one loop that runs the game: each scene hands over to the next, so the stack never grows.
RunResult run_scenes(Game& game, Scene first, const SceneWatch& watch = {});

}  // namespace mudfangs
