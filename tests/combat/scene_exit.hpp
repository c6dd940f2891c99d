#pragma once

#include "support/stage.hpp"

namespace mudfangs::test {

// Runs `first` until it hands control to some other scene, and returns that scene without
// running it; the empty scene when the program ended or the input ran out.
inline Scene run_until_leaving(Stage& stage, Scene first) {
  Scene next;
  run_scenes(stage.game, first, [&](Scene scene) {
    if (scene == first) return true;
    next = scene;
    return false;
  });
  return next;
}

}  // namespace mudfangs::test
