#include "e2e/model.hpp"

#include "console/console.hpp"
#include "console/key_decoder.hpp"
#include "game/scene.hpp"
#include "menus/title_menu.hpp"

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

}  // namespace mudfangs::e2e
