#include "e2e/model.hpp"

#include "console/console.hpp"
#include "menus/title_menu.hpp"
#include "world/scene.hpp"

namespace mudfangs::e2e {
namespace {

class TypedKeys final : public Keyboard {
 public:
  explicit TypedKeys(std::string_view keys) : keys_(keys) {}
  Key next_key() override {
    if (at_ == keys_.size()) return {Key::Kind::end_of_input};
    const char ch = keys_[at_++];
    if (ch == '\r') return {Key::Kind::enter};
    if (ch == '\x7f') return {Key::Kind::backspace};
    return {Key::Kind::character, ch};
  }

 private:
  std::string_view keys_;
  std::size_t at_ = 0;
};

class ZeroRandom final : public RandomSource {
 public:
  double random_unit() override { return 0.0; }
  void seed_random() override {}
};

}  // namespace

Model model_after(std::string_view keys) {
  TypedKeys keyboard(keys);
  ZeroRandom random;
  Console console(keyboard, random);
  Game game{{}, console};
  const RunResult result = run_scenes(game, title_menu);
  return {console.screen(), !result.input_ended};
}

}  // namespace mudfangs::e2e
