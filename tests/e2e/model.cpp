/*
 * Plays a string of keys through the scenes in-process to get the screen a test should expect,
 * then compares an emulated terminal with it, either at once or after waiting for the two to
 * agree.
 */
#include "e2e/model.hpp"

#include "console/console.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"
#include "support/byte_keyboard.hpp"

namespace mudfangs::e2e {
namespace {

class ZeroRandom final : public RandomSource {
 public:
  double random_unit() override { return 0.0; }
  void seed_random() override {}
};

}  // namespace

Model model_after(std::string_view keys) {
  ByteKeyboard keyboard(keys);  // the same decoding as the real terminal
  ZeroRandom random;
  Console console(keyboard, random);
  Game game{{}, console};
  const RunResult result = run_scenes(game, title_menu);
  return {console.screen(), !result.input_ended};
}

::testing::AssertionResult matches(const Emulator& screen, const Screen& model, bool with_cursor) {
  const std::string difference = screen.difference(model, with_cursor);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

::testing::AssertionResult wait_for_model(PtySession& game, const Screen& model, bool with_cursor) {
  // The wait's own result is dropped: the comparison below decides, and after a wait in vain it
  // supplies the difference as the failure message.
  game.wait_for_screen(model, with_cursor);
  return matches(game.screen(), model, with_cursor);
}

}  // namespace mudfangs::e2e
