#include "save/save_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "save/save_fixtures.hpp"
#include "support/saves.hpp"

namespace mudfangs {
namespace {

using test::known_state;

TEST(SaveText, AKnownStateIsWrittenAsTheGoldenFile) {
  EXPECT_EQ(test::saved_text(known_state()), test::read_file(test::golden_path));
}

TEST(SaveText, EveryFieldSurvivesASaveAndALoad) {
  // A game told one change at a time, from the cell just entered to the top level, every field
  // changed on the way; each state is one a game can reach, and the text of each is new.
  std::vector<std::function<void(GameState&)>> changes{
      [](GameState& s) { s.encounter_at = 9; },
      [](GameState& s) { s.passage_location = 5; },
      [](GameState& s) { s.attack_damage = 31; },
      [](GameState& s) { s.note_taken = true; },
      [](GameState& s) { s.key_found = KeyState::lying_there; },
      [](GameState& s) { s.key_found = KeyState::in_the_gate, s.cell_gate_open = true; },
      [](GameState& s) { s.room = 2, s.steps = 1; },
      [](GameState& s) { s.cell_gate_dropped = true; },
      [](GameState& s) { s.room = 19, s.steps = 6; },
      [](GameState& s) { s.chest_opened = true; },
      [](GameState& s) { s.has_mallet = true; },
      [](GameState& s) { s.room = 5, s.has_fire_scroll = true; },
      [](GameState& s) { s.room = 4, s.stone_wall_destroyed = true; },
      [](GameState& s) { s.room = 9, s.ice_wall_melted = true; },
      [](GameState& s) { s.room = 11, s.lance = ItemState::owned; },
      [](GameState& s) { s.lance = ItemState::equipped; },
      [](GameState& s) { s.experience = 22, s.hp = 20, s.steps = 0, s.encounter_at = 6; },
      [](GameState& s) { s.dagger = ItemState::owned; },
      [](GameState& s) { s.sword = ItemState::owned; },
      [](GameState& s) { s.leather_armor = ItemState::owned; },
      [](GameState& s) { s.leather_armor = ItemState::equipped; },
      [](GameState& s) { s.bombs = 3; },
      [](GameState& s) { s.heal_potions = 5; },
      [](GameState& s) { s.level = 2, s.experience = 44; },
      [](GameState& s) { s.room = 20, s.door_unlocked = true; },
      [](GameState& s) { s.room = 21, s.vents_found = true, s.heal_potions = 6; },
      [](GameState& s) { s.room = 10, s.passage_found[4] = true; },
      [](GameState& s) { s.saber = ItemState::owned, s.hidden_room_collapsed = true; },
      [](GameState& s) { s.saber = ItemState::equipped, s.lance = ItemState::owned; },
      [](GameState& s) { s.dagger = ItemState::equipped, s.saber = ItemState::owned; },
      [](GameState& s) { s.sword = ItemState::equipped, s.dagger = ItemState::owned; },
      [](GameState& s) { s.level = 6, s.experience = 600, s.hp = 300; },
      [](GameState& s) { s.room = 13, s.experience = 999'999'999, s.attack_damage = 999'999'999; },
  };
  GameState state = test::in_room(1);
  std::string before = test::saved_text(state);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i](state);
    const std::string text = test::saved_text(state);
    ASSERT_NE(text, before) << "change " << i << " is not saved";
    before = text;
    const ReadSave read = read_save(text);
    ASSERT_TRUE(read.state) << "change " << i << ": " << read.refusal;
    EXPECT_TRUE(*read.state == state) << "change " << i << " is lost on loading";
  }
}

struct Impossible {
  const char* name;
  std::function<void(GameState&)> change;  // to the known state, or a fresh one when `fresh`
  std::string refusal;
  bool fresh = false;
};

void PrintTo(const Impossible& state, std::ostream* out) {
  *out << state.name;
}

// States no game can reach though every field is in its range, each beside its reason.
std::vector<Impossible> impossible_states() {
  const auto none = ItemState::not_owned;
  const auto owned = ItemState::owned;
  const auto equipped = ItemState::equipped;
  return {
      {"top_level_without_experience",
       [](GameState& s) { s.level = 6, s.experience = 0, s.hp = 300; },
       "level does not match experience"},
      {"level_behind_its_experience", [](GameState& s) { s.experience = 225; },
       "level does not match experience"},
      {"experience_no_battle_gives", [](GameState& s) { s.experience = 1; },
       "experience is no sum of battle rewards", true},
      {"experience_of_monsters_not_met_yet", [](GameState& s) { s.experience = 36; },
       "experience is no sum of battle rewards", true},
      {"hp_above_the_level", [](GameState& s) { s.hp = 91; }, "hp is above the level's maximum"},
      {"hurt_without_a_battle", [](GameState& s) { s.hp = 29; },
       "hp is below the maximum with no battle won", true},
      {"steps_at_the_encounter", [](GameState& s) { s.steps = s.encounter_at; },
       "steps is not below encounter_at"},
      {"beyond_the_shut_gate", [](GameState& s) { s.room = 3, s.cell_gate_open = false; },
       "room is behind the shut cell gate", true},
      {"beyond_the_gate_with_no_key",
       [](GameState& s) {
         s.room = 3, s.key_found = KeyState::not_found, s.cell_gate_open = false;
       },
       "room is behind the shut cell gate", true},
      {"beyond_the_stone_wall", [](GameState& s) { s.room = 8, s.stone_wall_destroyed = false; },
       "room is behind the standing stone wall"},
      {"beyond_the_ice_wall", [](GameState& s) { s.room = 12, s.ice_wall_melted = false; },
       "room is behind the ice wall"},
      {"beyond_the_locked_door", [](GameState& s) { s.room = 21, s.door_unlocked = false; },
       "room is behind the locked door"},
      {"the_note_on_the_gate_out_of_the_cell", [](GameState& s) { s.note_taken = false; },
       "note_taken is 0 after the first command"},
      {"back_in_the_cell", [](GameState& s) { s.room = 1; },
       "room is the cell with more done than the cell allows"},
      {"gate_open_with_the_key_lying_there",
       [](GameState& s) { s.key_found = KeyState::lying_there; },
       "cell_gate_open does not match key_found"},
      {"mallet_from_a_shut_chest", [](GameState& s) { s.chest_opened = false; },
       "has_mallet with the chest shut"},
      {"wall_broken_without_the_mallet",
       [](GameState& s) { s.has_mallet = false, s.chest_opened = false; },
       "stone_wall_destroyed without the mallet"},
      {"ice_melted_without_the_scroll", [](GameState& s) { s.has_fire_scroll = false; },
       "ice_wall_melted without the fire scroll"},
      {"lance_behind_the_ice", [=](GameState& s) { s.ice_wall_melted = false, s.room = 17; },
       "lance is owned with the ice wall standing"},
      {"vents_behind_the_locked_door", [](GameState& s) { s.door_unlocked = false; },
       "vents_found with the door locked"},
      {"saber_with_the_hidden_room_never_found",
       [=](GameState& s) {
         s.hidden_room_collapsed = false, s.passage_found = {}, s.saber = equipped;
         s.lance = owned;
       },
       "saber does not match hidden_room_collapsed"},
      {"hidden_room_collapsed_without_the_saber", [=](GameState& s) { s.saber = none; },
       "saber does not match hidden_room_collapsed"},
      {"two_weapons", [=](GameState& s) { s.saber = equipped; },
       "more than one weapon is equipped"},
      {"loot_without_a_battle", [=](GameState& s) { s.room = 3, s.dagger = owned; },
       "battle loot with no battle won", true},
      {"a_bomb_without_a_battle", [](GameState& s) { s.room = 3, s.bombs = 1; },
       "battle loot with no battle won", true},
      {"a_potion_without_a_battle_or_the_room",
       [](GameState& s) { s.room = 3, s.heal_potions = 1; }, "battle loot with no battle won",
       true},
      {"sword_without_the_dagger", [=](GameState& s) { s.dagger = none; },
       "sword is owned without the dagger"},
      {"armour_without_the_sword", [=](GameState& s) { s.sword = none; },
       "leather_armor is owned without the sword"},
      {"six_potions_without_the_room's",
       [](GameState& s) { s.heal_potions = 6, s.vents_found = false; },
       "heal_potions is above the loot's five without the decorative room's"},
      {"passage_found_elsewhere", [](GameState& s) { s.passage_found[0] = true; },
       "passage_found does not match passage_location"},
      {"collapsed_without_its_passage", [](GameState& s) { s.passage_found = {}; },
       "passage_found does not match passage_location"},
      {"passage_found_behind_a_wall",
       [](GameState& s) {
         s.passage_location = 7, s.room = 3, s.passage_found[3] = true;  // room 8
       },
       "passage_found does not match passage_location", true},
  };
}

class ImpossibleStates : public ::testing::TestWithParam<Impossible> {};

TEST_P(ImpossibleStates, AreRefusedWithTheirReason) {
  GameState state = GetParam().fresh ? test::in_room(3) : known_state();
  ASSERT_FALSE(check_state(state));
  GetParam().change(state);
  const ReadSave read = read_save(test::saved_text(state));
  EXPECT_FALSE(read.state);
  EXPECT_EQ(read.refusal, GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(NoGameReaches, ImpossibleStates, ::testing::ValuesIn(impossible_states()),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           std::erase(name, '\'');
                           return name;
                         });

// What the game writes it reads back, however far a count has grown: the blow kept from one
// battle to the next, and the experience, stop at the largest the reader takes.
TEST(SaveText, ReadsBackTheGrowingCountsAtTheirLimit) {
  for (const int grown : {999'999'999, 1'000'000'000, 2'147'483'647}) {
    GameState state = known_state();
    state.attack_damage = grown;
    state.level = 6, state.hp = 300, state.experience = grown;
    const ReadSave read = read_save(test::saved_text(state));
    ASSERT_TRUE(read.state) << grown << ": " << read.refusal;
    EXPECT_EQ(read.state->attack_damage, 999'999'999) << grown;
    EXPECT_EQ(read.state->experience, 999'999'999) << grown;
  }
}

// The game's quirks stay reachable: six potions once the decorative room's is taken, a kept blow
// grown far beyond any draw, and the armour beside any weapon.
TEST(SaveText, KeepsTheGamesQuirksReachable) {
  GameState state = known_state();
  state.heal_potions = 6;
  state.attack_damage = 12'345;
  state.lance = ItemState::owned;
  state.saber = ItemState::equipped;
  EXPECT_FALSE(check_state(state));
}

}  // namespace
}  // namespace mudfangs
