#include "save/save_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "save/save_fixtures.hpp"

namespace mudfangs {
namespace {

using test::known_state;

TEST(SaveText, AKnownStateIsWrittenAsTheGoldenFile) {
  EXPECT_EQ(write_save(known_state()), test::read_file(test::golden_path));
}

TEST(SaveText, EveryFieldSurvivesASaveAndALoad) {
  // Each field away from its new-game value in turn, and then all of them together.
  const GameState all = known_state();
  std::vector<std::function<void(GameState&)>> changes{
      [&](GameState& s) { s.room = all.room; },
      [&](GameState& s) { s.level = all.level; },
      [&](GameState& s) { s.hp = 29; },
      [&](GameState& s) { s.experience = all.experience; },
      [&](GameState& s) { s.steps = all.steps; },
      [&](GameState& s) { s.note_taken = true; },
      [&](GameState& s) { s.cell_gate_open = true; },
      [&](GameState& s) { s.key_found = 1; },
      [&](GameState& s) { s.cell_gate_dropped = true; },
      [&](GameState& s) { s.has_mallet = true; },
      [&](GameState& s) { s.has_fire_scroll = true; },
      [&](GameState& s) { s.saber = ItemState::equipped; },
      [&](GameState& s) { s.stone_wall_destroyed = true; },
      [&](GameState& s) { s.ice_wall_melted = true; },
      [&](GameState& s) { s.lance = ItemState::owned; },
      [&](GameState& s) { s.dagger = ItemState::equipped; },
      [&](GameState& s) { s.sword = ItemState::equipped; },
      [&](GameState& s) { s.bombs = 3; },
      [&](GameState& s) { s.leather_armor = ItemState::owned; },
      [&](GameState& s) { s.chest_opened = true; },
      [&](GameState& s) { s.door_unlocked = true; },
      [&](GameState& s) { s.heal_potions = 6; },
      [&](GameState& s) { s.vents_found = true; },
      [&](GameState& s) { s.hidden_room_collapsed = true; },
      [&](GameState& s) { s.encounter_at = 9; },
      [&](GameState& s) { s.passage_location = 8; },
      [&](GameState& s) { s.passage_found[7] = true; },
      [&](GameState& s) { s.attack_damage = 31; },
      [&](GameState& s) { s = all; },
  };
  const GameState fresh = test::in_room(1);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    GameState state = fresh;
    changes[i](state);
    const std::string text = write_save(state);
    ASSERT_NE(text, write_save(fresh)) << "change " << i << " is not saved";
    const ReadSave read = read_save(text);
    ASSERT_TRUE(read.state) << "change " << i << ": " << read.refusal;
    EXPECT_TRUE(*read.state == state) << "change " << i << " is lost on loading";
  }
}

}  // namespace
}  // namespace mudfangs
