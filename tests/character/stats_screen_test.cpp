/*
 * Checks the lines of the stats screen and the capping of hit points. The screen runs on a staged
 * console with one empty answer for its pause, while cap_hit_points is called on a bare state.
 * Both rest on the same maximums by level, such as 30 at level 1 and 300 at level 6.
 */
#include "character/stats_screen.hpp"

#include <string>
#include <vector>

#include "flow/way_back.hpp"
#include "state/levels.hpp"
#include "support/stage.hpp"

namespace mudfangs::test {
namespace {

struct StatsCase {
  int level, experience, hp;
  std::vector<std::string> lines;
};

TEST(StatsScreen, ShowsLevelExperienceAndHitPointsUnderTheCommand) {
  // Experience is a running total: 0 + 40 and 15 + 25 both give the 40 for level 2, 59 + 41 gives
  // 100 for level 3 and 475 + 125 gives 600 for level 6. Level 6 has no next total, so another
  // line takes its place.
  const std::vector<StatsCase> cases{
      {1,
       0,
       30,
       {"You are on level 1 with 0 experience points.",
        "You need 40 more experience before your next level up.", "hp = 30 /30"}},
      {1,
       15,
       25,
       {"You are on level 1 with 15 experience points.",
        "You need 25 more experience before your next level up.", "hp = 25 /30"}},
      // A level-up leaves hp where it was.
      {2,
       59,
       12,
       {"You are on level 2 with 59 experience points.",
        "You need 41 more experience before your next level up.", "hp = 12 /55"}},
      {5,
       475,
       200,
       {"You are on level 5 with 475 experience points.",
        "You need 125 more experience before your next level up.", "hp = 200 /200"}},
      {6,
       612,
       250,
       {"You are on level 6 with 612 experience points.", "This is the master level!",
        "hp = 250 /300"}},
  };
  for (const StatsCase& c : cases) {
    Stage stage({""});
    stage.state().level = c.level;
    stage.state().experience = c.experience;
    stage.state().hp = c.hp;
    stage.console.set_color(Colour::bright_white);
    // Stands for the typed command, and shows that the screen is not cleared first.
    stage.console.print_line("? a");
    stage.run(stats_screen, enter_room);

    std::vector<std::string> expected{"? a"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.emplace_back("Press Enter.");
    EXPECT_TRUE(stage.shows(1, expected)) << "level " << c.level;
    EXPECT_EQ(stage.colour(2, 1), Colour::bright_white) << "the room's colour stays";
    EXPECT_EQ(stage.colour(5, 1), Colour::white) << "the common pause";
    EXPECT_TRUE(stage.keyboard.exhausted());
  }
}

TEST(CapHitPoints, LowersHitPointsToTheLevelsMaximumOnly) {
  struct Case {
    int level, hp, capped;
  };
  // Covers hp above, below and exactly at the maximum: 56 falls to 55 at level 2, and 20 stays 20
  // at level 1.
  for (const Case& c : std::vector<Case>{
           {1, 70, 30}, {1, 20, 20}, {2, 56, 55}, {4, 190, 140}, {6, 300, 300}, {6, 350, 300}}) {
    GameState state;
    state.level = c.level;
    state.hp = c.hp;
    cap_hit_points(state);
    EXPECT_EQ(state.hp, c.capped) << "level " << c.level << ", hp " << c.hp;
  }
}

}  // namespace
}  // namespace mudfangs::test
