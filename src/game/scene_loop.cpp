/*
 * A flat loop that calls each scene to learn its successor.
 */
#include "game/scene.hpp"

namespace mudfangs {

RunResult run_scenes(Game& game, Scene first, const SceneWatch& watch) {
  RunResult result;
  try {
    for (Scene scene = first; scene; ++result.scenes) {
      if (watch && !watch(scene)) break;
      // When this throws, the increment is skipped, so the unfinished scene goes uncounted.
      scene = scene.run(game);
    }
  } catch (const InputEnded&) {
    result.input_ended = true;
  }
  return result;
}

}  // namespace mudfangs
