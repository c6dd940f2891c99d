/*
 * Drives the random battle with scripted lines and draws and compares the screen, the hero's
 * values and the scene that follows. The scenarios are rows of one table, run by one loop; two
 * further tests cover the kept blow across a new game and the colours. Draws must stand in the
 * order the battle takes them: the monster's, repeated until one fits the hero's level, then in a
 * turn the hero's roll if the reply is a, then the monster's hit. A beaten monster takes no draw.
 */
#include "combat/random_battle.hpp"

#include <functional>
#include <string>
#include <vector>

#include "character/hero.hpp"
#include "combat/battle_rewards.hpp"
#include "combat/death_scene.hpp"
#include "combat/scene_exit.hpp"
#include "game/draws.hpp"
#include "menus/title_menu.hpp"

namespace mudfangs::test {
namespace {

// Form A fills the row with its "? "; form B has the period and leaves the "? " to the next row.
const std::string form_a =
    "Do you want to (a)ttack, use a (b)omb, use a (h)eal potion, or (q)uit the game?";
// The forms give different screens: "game" ends at column 78, so form A's "? " fills the 80
// columns and the reply stands alone on row 2, while form B's row 2 reads "? a". The PUDGIE,
// GOBLIN and DEMON ask with A, the PIGME and GIANT RAT with B.
const std::string form_b =
    "Do you want to (a)ttack, use a (b)omb, use a (h)eal potion, or (q)uit the game.";

// The roll picks the monster: 1 is the PUDGIE, 2 the PIGME, 3 the GIANT RAT, 4 the GOBLIN and 5
// the DEMON.
double monster(int roll) {
  return draw(roll, 1, 5);
}

// The hero's values after a battle, compared as one. The table fills the fields by position, so
// their order matters; the stream operator lets a failed comparison print them by name.
struct Outcome {
  int hp, experience, bombs, heal_potions, attack_damage;
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "hp " << o.hp << ", experience " << o.experience << ", bombs " << o.bombs
               << ", potions " << o.heal_potions << ", attack_damage " << o.attack_damage;
  }
};

// One scenario: prepare adjusts a hero fresh from new_hero, then the lines and draws are played
// and the last three fields are compared.
struct BattleCase {
  const char* name;
  std::function<void(GameState&)> prepare;
  std::vector<std::string> lines;  // typed; when they run out the screen is looked at there
  std::vector<double> draws;
  std::vector<std::string> screen;  // from row 1
  Scene next;                       // empty: the input ran out inside the battle
  Outcome outcome;
};

void no_change(GameState&) {}

// A fresh hero has level 1, 30 hit points and no items. In the PUDGIE's defeat, blows of 14 and 11
// beat it, its one hit of 2 leaves 28, and 3 experience plus 22 makes 25. A monster's roll of 0 is
// a miss, but a hit that the armour would take down to nothing still costs 1.
TEST(RandomBattle, PlaysEachScenarioByTheRules) {
  const std::vector<BattleCase> cases{
      {"the opening line is on row 1; level 1 redraws until a monster of its level",
       no_change,
       {},
       {monster(5), monster(2), monster(3), monster(4)},
       {"A GOBLIN attacks!", "Press Enter"},
       {},
       {30, 0, 0, 0, 0}},
      {"level 5 meets the DEMON",
       [](GameState& s) { s.level = 5; },
       {},
       {monster(5)},
       {"A DEMON attacks!", "Press Enter"},
       {},
       {30, 0, 0, 0, 0}},
      {"a fresh blow, then the armour floors the PUDGIE's hit of 3 at 1",
       [](GameState& s) { s.leather_armor = ItemState::equipped; },
       {"", "a"},
       {monster(1), draw(14, 5, 14), draw(3, 0, 6)},
       {form_a, "a", "", "You hit the PUDGIE for 14 hit points!", "",
        "The PUDGIE attacks you for 1 hit points", "You now have 29 hit points left", "",
        "Press Any Key To Continue"},
       {},
       {29, 0, 0, 0, 14}},
      {"the second blow beats the PUDGIE and gives its experience",
       [](GameState& s) { s.experience = 3; },
       {"", "a", "", "a", ""},
       {monster(1), draw(14, 5, 14), draw(2, 0, 6), draw(11, 5, 14)},
       {form_a, "a", "", "You hit the PUDGIE for 11 hit points!", "", "You have won the battle!",
        "", "You recieve 22 exp points!", "", "Press Enter."},
       battle_rewards,
       {28, 25, 0, 0, 11}},
      {"the first reply x of a run, with no weapon, hits for 0",
       no_change,
       {"", "x"},
       {monster(1), draw(2, 0, 6)},
       {form_a, "x", "", "You hit the PUDGIE for 0 hit points!", "",
        "The PUDGIE attacks you for 2 hit points", "You now have 28 hit points left", "",
        "Press Any Key To Continue"},
       {},
       {28, 0, 0, 0, 0}},
      {"a miss goes straight to a pause",
       [](GameState& s) { s.level = 3; },
       {"", "a"},
       {monster(3), draw(9, 1, 9), draw(0, 0, 13)},
       {form_b, "? a", "", "You hit the GIANT RAT for 9 hit points!", "", "The GIANT RAT misses.",
        "Press Enter."},
       {},
       {30, 0, 0, 0, 9}},
      {"with the saber each other reply makes the kept blow 13 larger",
       [](GameState& s) {
         // Only a lower-case a rolls afresh, so x, an empty reply and A each add 13 to the kept
         // blow: 1 becomes 14, 27 and 40. The two zero draws are the rat's misses; the third blow
         // wins before it can strike again.
         s.level = 3;
         s.saber = ItemState::equipped;
         s.attack_damage = 1;
       },
       {"", "x", "", "", "", "A", ""},
       {monster(3), draw(0, 0, 13), draw(0, 0, 13)},
       {form_b, "? A", "", "You hit the GIANT RAT for 40 hit points!", "",
        "You have won the battle!", "", "You recieve 40 exp points!", "", "Press Enter."},
       battle_rewards,
       {30, 40, 0, 0, 40}},
      {"refusals repeat the turn and the monster does not strike",
       [](GameState& s) { s.level = 3; },
       {"", "b", "", "h"},
       {monster(2)},
       {form_b, "? h", "", "You don't have any heal potions", "Press Enter."},
       {},
       {30, 0, 0, 0, 0}},
      {"the PIGME's refusal keeps its full stop",
       [](GameState& s) { s.level = 3; },
       {"", "b"},
       {monster(2)},
       {form_b, "? b", "", "You don't have any bombs.", "Press Enter."},
       {},
       {30, 0, 0, 0, 0}},
      {"the PUDGIE's refusal has none",
       no_change,
       {"", "b"},
       {monster(1)},
       {form_a, "b", "", "You don't have any bombs", "Press Enter."},
       {},
       {30, 0, 0, 0, 0}},
      {"a bomb kills the GOBLIN; the kept blow plus the dagger follows",
       [](GameState& s) {
         // One of the two bombs is spent, then the kept 5 plus 2 for the dagger is announced as
         // the winning blow of 7, without a roll.
         s.bombs = 2;
         s.dagger = ItemState::equipped;
         s.attack_damage = 5;
       },
       {"", "b", "", ""},
       {monster(4)},
       {form_a, "b", "", "You throw the bomb at the goblin at he slices it with his sword.",
        "As he charges you, bomb still stuck on sword, it explodes and he dies.", "Press Enter.",
        "You hit the GOBLIN for 7 hit points!", "", "You have won the battle!", "",
        "You recieve 15 exp points!", "", "Press Enter."},
       battle_rewards,
       {30, 15, 1, 0, 7}},
      {"the DEMON loses 50 to a bomb, takes the blow and strikes through the armour",
       [](GameState& s) {
         // The blow is 10 plus 5 for the sword. The DEMON's 19 less 3 for the armour is 16, which
         // leaves 14 of 30.
         s.level = 5;
         s.bombs = 1;
         s.sword = ItemState::equipped;
         s.leather_armor = ItemState::equipped;
         s.attack_damage = 10;
       },
       {"", "b", ""},
       {monster(5), draw(19, 5, 19)},
       {form_a, "b", "", "You toss the bomb at the demon but it fails to kill him, only injure.",
        "Press Enter.", "You hit the DEMON for 15 hit points!", "",
        "The DEMON attacks you for 16 hit points", "You now have 14 hit points left", "",
        "Press Any Key To Continue"},
       {},
       {14, 0, 0, 0, 15}},
      {"a potion is capped at the level's maximum and the monster strikes",
       [](GameState& s) {
         // 20 plus 50 is held at 30, and the GOBLIN's 8 then leaves 22.
         s.hp = 20;
         s.heal_potions = 2;
       },
       {"", "h"},
       {monster(4), draw(8, 0, 8)},
       {form_a, "h", "", "You use a heal potion.", "+ 50 hp",
        "The GOBLIN attacks you for 8 hit points", "You now have 22 hit points left", "",
        "Press Any Key To Continue"},
       {},
       {22, 0, 0, 1, 0}},
      {"a hit below 1 hit point goes to the death scene without a pause",
       [](GameState& s) { s.hp = 3; },
       {"", "a"},
       {monster(1), draw(5, 5, 14), draw(6, 0, 6)},
       {form_a, "a", "", "You hit the PUDGIE for 5 hit points!", "",
        "The PUDGIE attacks you for 6 hit points", "You now have-3 hit points left", ""},
       death_scene,
       {-3, 0, 0, 0, 5}},
      {"q gives up the game",
       no_change,
       {"", "q"},
       {monster(1)},
       {form_a, "q", ""},
       title_menu,
       {30, 0, 0, 0, 0}},
  };
  for (const BattleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage(c.lines, c.draws);
    // new_hero runs first, so it cannot overwrite what prepare sets.
    c.prepare(new_hero(stage.state()));
    EXPECT_EQ(run_until_leaving(stage, random_battle), c.next);
    EXPECT_TRUE(stage.shows(1, c.screen));
    EXPECT_EQ(stage.random.left(), 0U) << "every scripted draw is used";
    const GameState& s = stage.state();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Outcome{s.hp, s.experience, s.bombs, s.heal_potions, s.attack_damage}), c.outcome);
  }
}

TEST(RandomBattle, TheKeptBlowSurvivesANewGame) {
  Stage stage;
  // The x reuses the kept blow and the hero has no weapon to add to it, so the 17 on row 4 shows
  // that the reset left the value alone.
  stage.state().attack_damage = 17;
  reset_for_new_game(stage.state(), stage.console);
  stage.type({"", "x"}).draws({monster(1), draw(0, 0, 6)});
  run_until_leaving(stage, random_battle);
  EXPECT_EQ(stage.row(4), "You hit the PUDGIE for 17 hit points!");
}

TEST(RandomBattle, ColoursTheTurnAndTheWin) {
  Stage first_turn({"", "a"}, {monster(1), draw(5, 5, 14), draw(4, 0, 6)});
  new_hero(first_turn.state());
  run_until_leaving(first_turn, random_battle);
  EXPECT_EQ(first_turn.colour(1, 1), Colour::blue) << "the question";
  EXPECT_EQ(first_turn.colour(4, 1), Colour::red) << "the hero's hit";
  EXPECT_EQ(first_turn.colour(6, 1), Colour::red) << "the monster's hit";
  EXPECT_EQ(first_turn.colour(7, 1), Colour::blue) << "the hit points left";
  EXPECT_EQ(first_turn.colour(9, 1), Colour::white) << "the turn-end pause";

  Stage stage({"", "a", "", "a", ""},
              {monster(1), draw(14, 5, 14), draw(4, 0, 6), draw(14, 5, 14)});
  new_hero(stage.state());
  run_until_leaving(stage, random_battle);
  // The colour checks below go by row, so they mean something only once the win is known to stand
  // on row 6.
  ASSERT_EQ(stage.row(6), "You have won the battle!");
  EXPECT_EQ(stage.colour(6, 1), Colour::magenta);
  EXPECT_EQ(stage.colour(8, 1), Colour::magenta);
  EXPECT_EQ(stage.colour(10, 1), Colour::magenta) << "the win pause is not the common one";
}

}  // namespace
}  // namespace mudfangs::test
