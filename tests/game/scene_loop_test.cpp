/*
 * Checks that the scene loop runs scenes one after another without nesting them, and that it stops
 * at once when a scene ends the program.
 */
#include "game/scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "menus/title_menu.hpp"
#include "support/stage.hpp"

namespace mudfangs {
namespace {

using test::Stage;

TEST(RunScenes, TheStackStaysFlatOverAHundredThousandScenes) {
  // Alternate the instructions (two scenes) and a no-choice answer (one scene).
  std::vector<std::string> lines;
  // Each round plays three scenes, so 40000 rounds give about 120000, above the 100000 checked
  // below.
  for (int i = 0; i < 40000; ++i) {
    lines.insert(lines.end(), {"2", "", "0"});
  }
  Stage stage(lines);
  std::uintptr_t lowest = UINTPTR_MAX;
  std::uintptr_t highest = 0;
  const RunResult result = run_scenes(stage.game, title_menu, [&](Scene) {
    const char marker = 0;
    // The address of a local shows how deep the stack is; scenes that called each other would push
    // it further down each time.
    const auto here = reinterpret_cast<std::uintptr_t>(&marker);
    lowest = std::min(lowest, here);
    highest = std::max(highest, here);
    return true;
  });
  EXPECT_TRUE(result.input_ended);
  EXPECT_GT(result.scenes, 100000U);
  EXPECT_LT(highest - lowest, 256U);
}

Scene ends_at_once(Game&) {
  return end_program();
}

TEST(RunScenes, EndProgramStopsTheLoopWithoutReadingMore) {
  Stage stage({"left unread"});
  const RunResult result = stage.run(ends_at_once);
  EXPECT_FALSE(result.input_ended);
  EXPECT_EQ(result.scenes, 1U);
  EXPECT_FALSE(stage.keyboard.exhausted());
}

}  // namespace
}  // namespace mudfangs
