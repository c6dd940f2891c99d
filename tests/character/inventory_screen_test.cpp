/*
 * Runs the inventory screen on a staged console with scripted answers, and checks the rows shown,
 * their colours, the equipment left in the state and the keys used. The listing tests answer with
 * an empty line, which brings no pause; the equipping tests script a second empty line for the
 * pause that follows the message.
 */
#include "character/inventory_screen.hpp"

#include <functional>
#include <string>
#include <vector>

#include "flow/way_back.hpp"
#include "support/stage.hpp"

namespace mudfangs::test {
namespace {

const std::string equip_question = "What would you like to equip? (Hit Enter if nothing)";

TEST(InventoryScreen, WithNothingCarriedAnEmptyAnswerGoesBackAtOnce) {
  Stage stage({""});
  stage.run(inventory_screen, enter_room);
  EXPECT_TRUE(stage.shows(1, {"", "You have:", "", equip_question, ""}));
  EXPECT_EQ(stage.colour(2, 1), Colour::magenta);
  EXPECT_EQ(stage.colour(4, 1), Colour::grey);
  // The question fills columns 1 to 52, so column 54 is the second space after it.
  EXPECT_EQ(stage.screen().at(4, 54).ch, ' ') << "the question ends in two spaces";
  EXPECT_EQ(stage.cursor(), std::make_pair(5, 1)) << "no message and no pause";
  EXPECT_TRUE(stage.keyboard.exhausted());
}

// An item keeps its number whether or not those before it are carried, so the number typed to
// equip it never shifts: the second list starts at 3 and skips 7, 8 and 10.
TEST(InventoryScreen, ListsEveryItemInItsFixedOrder) {
  struct Case {
    std::function<void(GameState&)> carry;
    std::vector<std::string> list;
  };
  const std::vector<Case> cases{
      {[](GameState& s) {
         // Eleven fields are set for eleven items; the one behind the cell key is cell_gate_open.
         s.note_taken = s.cell_gate_open = s.has_fire_scroll = s.has_mallet = true;
         s.dagger = s.lance = s.saber = ItemState::owned;
         s.sword = s.leather_armor = ItemState::equipped;
         s.bombs = 2;
         s.heal_potions = 3;
       },
       {"1) Drac's note - note from Draconis", "2) cell key - open cell gate",
        "3) a dagger - attack + 2", "4) a sword - attack + 5(equipped)",
        "5) 2 bombs - bring instant death (Max: 3)", "6) a lance - attack + 10",
        "7) a fire scroll - spell", "8) leather armor - defense + 5(equipped)",
        "9) saber - attack + 13 (Special effect - attack never decreases", "due to enemy's armor)",
        "10) Mallet - could proove useful", "11) 3 heal potions - restore up to 50 hp (Max: 5)"}},
      {[](GameState& s) {
         s.dagger = s.sword = s.lance = ItemState::owned;
         s.saber = ItemState::equipped;
         // A single bomb or potion has its own wording, not the plural with the number cut to 1.
         s.bombs = 1;
         s.heal_potions = 1;
       },
       {"3) a dagger - attack + 2", "4) a sword - attack + 5",
        "5) a bomb - brings instant death (Max: 3)", "6) a lance - attack + 10",
        "9) saber - attack + 13 (Special effect - attack never decreases",
        "due to enemy's armor) (equipped)", "11) a heal potion - restores up to 50 hp (Max: 5)"}},
      {[](GameState& s) {
         s.dagger = s.lance = ItemState::equipped;  // not reachable in play; each line stands alone
         s.leather_armor = ItemState::owned;
       },
       {"3) a dagger - attack + 2(equipped)", "6) a lance - attack + 10(equipped)",
        "8) leather armor - defense + 5"}},
  };
  for (const Case& c : cases) {
    Stage stage({""});
    c.carry(stage.state());
    stage.run(inventory_screen, enter_room);
    std::vector<std::string> expected{"", "You have:"};
    expected.insert(expected.end(), c.list.begin(), c.list.end());
    expected.insert(expected.end(), {"", equip_question});
    EXPECT_TRUE(stage.shows(1, expected));
  }
}

struct Items {
  ItemState dagger, sword, lance, saber, leather_armor;
  friend bool operator==(const Items&, const Items&) = default;
};
// In the tables below the letters stand in the order of Items: {e, o, n, n, e} is an equipped
// dagger, an owned sword and equipped armour.
constexpr auto o = ItemState::owned;
constexpr auto e = ItemState::equipped;
constexpr auto n = ItemState::not_owned;

Items items_of(const GameState& s) {
  return {s.dagger, s.sword, s.lance, s.saber, s.leather_armor};
}
void carry(GameState& s, const Items& items) {
  s.dagger = items.dagger;
  s.sword = items.sword;
  s.lance = items.lance;
  s.saber = items.saber;
  s.leather_armor = items.leather_armor;
}

TEST(InventoryScreen, EquipsOneWeaponAtATimeAndTheArmourOnItsOwn) {
  struct Case {
    std::string answer;
    Items before;
    std::string message;
    Items after;
  };
  // The weapon equipped before drops back to owned, and one not owned stays so: 6 turns {n, e, o,
  // n, n} into {n, o, e, n, n}. The answer 9 has spaces around it, which must not matter, and 8
  // leaves the sword equipped.
  const std::vector<Case> cases{
      {"3", {o, n, n, e, n}, "You equip your dagger.", {e, n, n, o, n}},
      {"4", {e, o, n, n, e}, "You equip your sword.", {o, e, n, n, e}},
      {"6", {n, e, o, n, n}, "You equip your lance.", {n, o, e, n, n}},
      {" 9 ", {o, o, e, o, n}, "You equip your saber.", {o, o, o, e, n}},
      {"8", {n, e, n, n, o}, "You equip your leather armor.", {n, e, n, n, e}},
  };
  for (const Case& c : cases) {
    Stage stage({c.answer, ""});
    carry(stage.state(), c.before);
    stage.run(inventory_screen, enter_room);
    const int message_row = stage.find_row(c.message);
    // Rows count from 1, so 0 means the message never appeared; stopping here keeps the checks
    // below from reading the wrong row.
    ASSERT_NE(message_row, 0) << c.answer << "\n" << stage.dump();
    EXPECT_EQ(stage.row(message_row + 1), "Press Enter");
    EXPECT_EQ(stage.colour(message_row + 1, 1), Colour::grey) << "read in the inventory's colour";
    EXPECT_TRUE(items_of(stage.state()) == c.after) << c.answer;
    EXPECT_TRUE(stage.keyboard.exhausted());
  }
}

TEST(InventoryScreen, RefusesWhatIsNotOwnedOrAlreadyEquipped) {
  // Dagger and armour are refused as already equipped, lance and saber as not owned. The sword's 4
  // is left out of the answers because it would succeed.
  const Items carried{e, o, n, n, e};
  for (const std::string answer : {"3", "8", "6", "9", "1", "2", "5", "7", "10", "11", "a", "A"}) {
    Stage stage({answer, ""});
    carry(stage.state(), carried);
    // With bombs carried, 5 is refused because they cannot be equipped, not because they are
    // absent.
    stage.state().bombs = 3;
    stage.run(inventory_screen, enter_room);
    const int refusal = stage.find_row("You cannot equip that.");
    ASSERT_NE(refusal, 0) << answer << "\n" << stage.dump();
    EXPECT_EQ(stage.colour(refusal, 1), Colour::grey);
    EXPECT_EQ(stage.row(refusal + 1), "Press Enter");
    EXPECT_EQ(stage.colour(refusal + 1, 1), Colour::white) << "the common pause";
    EXPECT_TRUE(items_of(stage.state()) == carried) << answer;
  }
}

}  // namespace
}  // namespace mudfangs::test
