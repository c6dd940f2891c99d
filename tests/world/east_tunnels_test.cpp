#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/confrontation.hpp"
#include "world/room_stage.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

using test::any_state;
using test::expect_answers;
using test::fresh;
using test::RoomStage;
using Lines = std::vector<std::string>;

const auto scroll = [](GameState& s) { s.has_fire_scroll = true; };
const auto melted = [](GameState& s) {
  s.has_fire_scroll = true;
  s.ice_wall_melted = true;
};

TEST(IceHall, TheFireScrollMeltsTheWallOnce) {
  expect_answers({
      {"no scroll", ice_hall, fresh, "c", Lines{"You don't have the fire scroll."},
       [](const GameState& s) { return !s.ice_wall_melted; }},
      {"cast", ice_hall, scroll, "c", Lines{"You cast your fire scroll spell and melt the wall."},
       [](const GameState& s) { return s.ice_wall_melted && s.has_fire_scroll; }},
      {"cast again", ice_hall, melted, "c", Lines{"You already melted the wall."},
       [](const GameState& s) { return s.ice_wall_melted; }},
      {"search", ice_hall, scroll, "x", Lines{"Nothing was found."}, any_state},
      {"take", ice_hall, scroll, "t", Lines{"Nothing to take."}, any_state},
  });
}

TEST(IceHall, TheDescriptionFollowsTheScrollAndTheWall) {
  RoomStage stage;
  stage.play(ice_hall, {"C"});  // the capital of the hint is no command
  EXPECT_EQ(stage.trace().back(), Scene(ice_hall));
  EXPECT_EQ(
      stage.description(),
      Lines{"You come up to a giant wall of ice.  If only you had a fire spell to melt this."});
  stage.state().has_fire_scroll = true;
  stage.play(ice_hall, {});
  EXPECT_EQ(stage.description(),
            Lines{"You come up to a giant wall of ice.  (C)ast your spell to melt it."});
  stage.state().ice_wall_melted = true;
  stage.play(ice_hall, {});
  const Lines lines = stage.description();
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "You're in a cold hall with melting ice around the walls.");
  EXPECT_FALSE(lines[1].empty());
}

TEST(LanceRoom, SearchingShowsTheLanceAndTakingItEmptiesTheRoomForGood) {
  const auto equipped = [](GameState& s) { s.lance = ItemState::equipped; };
  expect_answers({
      {"search", lance_room, fresh, "x", Lines{"There's a lance on the floor."},
       [](const GameState& s) { return s.lance == ItemState::not_owned; }},
      {"take", lance_room, fresh, "t", Lines{"You take the lance."},
       [](const GameState& s) { return s.lance == ItemState::owned; }},
      {"search after", lance_room, equipped, "x", Lines{"Nothing was found."},
       [](const GameState& s) { return s.lance == ItemState::equipped; }},
      {"take after", lance_room, equipped, "t", Lines{"Nothing to take."},
       [](const GameState& s) { return s.lance == ItemState::equipped; }},
  });
  RoomStage stage;
  stage.play(lance_room, {});
  EXPECT_EQ(stage.description(), Lines{"There is a lance lying on the floor."});
  stage.state().lance = ItemState::owned;
  stage.play(lance_room, {});
  EXPECT_EQ(stage.description(), Lines{"There is nothing in here. Exit to the east."});
}

TEST(Well, DescriptionOffersADrink) {
  RoomStage stage;
  stage.play(well, {"x"});
  const Lines lines = stage.description();
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], "There is water running from a small slit in the roof down into a well.");
  EXPECT_NE(lines[2].find("(d)rink"), std::string::npos);
  EXPECT_EQ(stage.answer(), RoomStage::paused({"There is a well of cool, refreshing water here."}));
}

TEST(Well, ADrinkFillsHitPointsToTheLevelsMaximumAnyNumberOfTimes) {
  struct Case {
    int level, hp, healed;
  };
  for (Case c : {Case{1, 12, 30}, Case{2, 1, 55}, Case{3, 90, 90}, Case{4, 20, 140},
                 Case{5, 199, 200}, Case{6, 7, 300}}) {
    RoomStage stage;
    stage.state().level = c.level;
    stage.state().hp = c.hp;
    stage.state().steps = 2;
    stage.play(well, {"d", "", "d"});
    EXPECT_EQ(stage.state().hp, c.healed) << c.level;
    EXPECT_EQ(stage.answer(),
              RoomStage::paused({"You take a drink of water and all your wounds are healed."}));
    EXPECT_EQ(stage.state().steps, 2);
  }
}

TEST(LadderRoom, TheLadderClimbsToTheSurfaceWhateverTheHeroCarriesAndTakesNoStep) {
  RoomStage stage;
  stage.state().steps = 4;
  stage.state().passage_location = 8;  // the passage behind the ladder changes nothing
  stage.state().passage_found[5] = true;
  EXPECT_EQ(stage.play(ladder_room, {"d"}), Scene(confrontation));
  EXPECT_EQ(stage.state().steps, 4);
  EXPECT_EQ(stage.state().room, 14);

  RoomStage look;
  look.play(ladder_room, {});
  EXPECT_EQ(look.description(),
            (Lines{"You see a la(d)der leading up to the surface.", "Type d to climb up it."}));
}

TEST(EastTunnels, OneLineRoomsAndNothingToTakeInThem) {
  struct Case {
    Scene room;
    const char* line;
  };
  for (Case c : {Case{bend, "The tunnel curves up northward and goes back west."},
                 Case{crossroads, "There are paths in all four directions."}}) {
    RoomStage stage;
    stage.play(c.room, {"t"});
    EXPECT_EQ(stage.description(), Lines{c.line});
    EXPECT_EQ(stage.answer(), RoomStage::paused({"Nothing to take."}));
  }
}

}  // namespace
}  // namespace mudfangs
