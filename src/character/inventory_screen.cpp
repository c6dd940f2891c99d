/*
 * Shows what the hero carries and lets one weapon or the armour be put on. Two constant tables
 * drive it: one supplies the text of each possession, the other ties a typed number to the item it
 * equips. Both reach the hero's things through pointers to GameState members, so neither holds any
 * state. The bonuses and limits quoted in the first table are compared with the game's constants
 * at compile time. Control runs once through list, question and reply, and each path returns to
 * the room.
 */
#include "character/inventory_screen.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/whole_text.hpp"
#include "flow/way_back.hpp"
#include "state/equipment.hpp"
#include "state/levels.hpp"
#include "state/monsters.hpp"

namespace mudfangs {
namespace {

// One entry of the list. Exactly one of flag, item and count is set: a flag shows `text` when
// set; an item shows `text` when owned and `equipped_text` when equipped; a count shows `text`
// for one and `number_text`, the count as a number and `plural_text` for more.
struct ListEntry {
  // A pointer to a member names a field without needing a GameState, which lets the table be a
  // compile-time constant; print_entry reads the value later with state.*flag. Null marks the
  // kinds an entry is not.
  bool GameState::*flag = nullptr;
  ItemState GameState::*item = nullptr;
  int GameState::*count = nullptr;
  std::string_view text{};
  std::string_view equipped_text{};
  std::string_view number_text{};
  std::string_view plural_text{};
};

// Rows print in this order, and the number that opens each line is part of its text. equip_answers
// repeats the numbers of the things that can be equipped, so renumbering touches both tables.
constexpr std::array<ListEntry, 11> list_entries{{
    {.flag = &GameState::note_taken, .text = "1) Drac's note - note from Draconis"},
    {.flag = &GameState::cell_gate_open, .text = "2) cell key - open cell gate"},
    {.item = &GameState::dagger,
     .text = "3) a dagger - attack + 2",
     .equipped_text = "3) a dagger - attack + 2(equipped)"},
    {.item = &GameState::sword,
     .text = "4) a sword - attack + 5",
     .equipped_text = "4) a sword - attack + 5(equipped)"},
    {.count = &GameState::bombs,
     .text = "5) a bomb - brings instant death (Max: 3)",
     .number_text = "5)",
     .plural_text = "bombs - bring instant death (Max: 3)"},
    {.item = &GameState::lance,
     .text = "6) a lance - attack + 10",
     .equipped_text = "6) a lance - attack + 10(equipped)"},
    {.flag = &GameState::has_fire_scroll, .text = "7) a fire scroll - spell"},
    {.item = &GameState::leather_armor,
     .text = "8) leather armor - defense + 5",
     .equipped_text = "8) leather armor - defense + 5(equipped)"},
    {.item = &GameState::saber,
     .text = "9) saber - attack + 13 (Special effect - attack never decreases\n"
             "due to enemy's armor)",
     .equipped_text = "9) saber - attack + 13 (Special effect - attack never decreases\n"
                      "due to enemy's armor) (equipped)"},
    {.flag = &GameState::has_mallet, .text = "10) Mallet - could proove useful"},
    {.count = &GameState::heal_potions,
     .text = "11) a heal potion - restores up to 50 hp (Max: 5)",
     .number_text = "11)",
     .plural_text = "heal potions - restore up to 50 hp (Max: 5)"},
}};

// The numbers the list states are those of the tables.
constexpr bool states_its_numbers(const ListEntry& entry) {
  // One index reads both weapons and listed_bonuses, so the two must keep the same order. A flag
  // or count entry has a null item and matches no weapon.
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    if (entry.item == weapons[i]) {
      return states_number(entry.text, "attack + ", listed_bonuses[i]) &&
             states_number(entry.equipped_text, "attack + ", listed_bonuses[i]);
    }
  }
  if (entry.item == &GameState::leather_armor) {
    return states_number(entry.text, "defense + ", listed_armour_reduction) &&
           states_number(entry.equipped_text, "defense + ", listed_armour_reduction);
  }
  if (entry.count == &GameState::bombs) {
    return states_number(entry.text, "(Max: ", most_bombs, ")") &&
           states_number(entry.plural_text, "(Max: ", most_bombs, ")");
  }
  if (entry.count == &GameState::heal_potions) {
    return states_number(entry.text, "up to ", heal_potion_hp, " hp (Max: ") &&
           states_number(entry.text, "(Max: ", most_loot_potions, ")") &&
           states_number(entry.plural_text, "up to ", heal_potion_hp, " hp (Max: ") &&
           states_number(entry.plural_text, "(Max: ", most_loot_potions, ")");
  }
  // An entry with no number to compare passes, such as the note or the mallet.
  return true;
}
// A bonus or limit changed in the constants but not in the text stops the build here.
static_assert(std::all_of(list_entries.begin(), list_entries.end(), states_its_numbers));

// Prints nothing for an unset flag, an item not owned or a count of 0. With 1 bomb the singular
// text prints alone; with 2, the pieces are "5)", 2 and the plural text.
void print_entry(Console& console, const GameState& state, const ListEntry& entry) {
  if (entry.flag) {
    if (state.*entry.flag) console.print_split_lines(entry.text);
  } else if (entry.item) {
    if (state.*entry.item == ItemState::owned) console.print_split_lines(entry.text);
    if (state.*entry.item == ItemState::equipped) console.print_split_lines(entry.equipped_text);
  } else {
    const int count = state.*entry.count;
    if (count == 1) console.print_split_lines(entry.text);
    if (count > 1) console.print_numbered_line(entry.number_text, count, entry.plural_text);
  }
}

struct EquipAnswer {
  std::string_view answer;
  ItemState GameState::*item;
  bool weapon;  // equipping a weapon puts the one equipped before back in the pack
  std::string_view message;
};

constexpr std::array<EquipAnswer, 5> equip_answers{{
    {"3", &GameState::dagger, true, "You equip your dagger."},
    {"4", &GameState::sword, true, "You equip your sword."},
    {"6", &GameState::lance, true, "You equip your lance."},
    {"9", &GameState::saber, true, "You equip your saber."},
    {"8", &GameState::leather_armor, false, "You equip your leather armor."},
}};

// Expects an owned item, which inventory_screen checks first. Armour skips the loop, so the weapon
// in hand stays equipped.
void equip(GameState& state, const EquipAnswer& choice) {
  if (choice.weapon) {
    for (ItemState GameState::*weapon : weapons) {
      if (state.*weapon == ItemState::equipped) state.*weapon = ItemState::owned;
    }
  }
  // Must follow the loop, which would otherwise put the chosen weapon straight back. With the
  // dagger equipped and the sword chosen, the dagger becomes owned, then the sword equipped.
  state.*choice.item = ItemState::equipped;
}

}  // namespace

// Follows the line on which "i" was typed; the screen is not cleared.
Scene inventory_screen(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.set_color(Colour::magenta);
  console.print_line("");
  console.print_line("You have:");
  for (const ListEntry& entry : list_entries) print_entry(console, state, entry);
  console.print_line("");

  console.set_color(Colour::grey);
  const std::string answer =
      console.read_text("What would you like to equip? (Hit Enter if nothing)  ");
  if (answer.empty()) return enter_room;
  for (const EquipAnswer& choice : equip_answers) {
    // An item that is missing or already equipped fails the second test. No other row has the same
    // answer, so the loop runs out and the refusal below is printed.
    if (answer == choice.answer && state.*choice.item == ItemState::owned) {
      console.print_line(choice.message);
      equip(state, choice);
      console.pause_keeping_colour("Press Enter");
      return enter_room;
    }
  }
  console.print_line("You cannot equip that.");
  console.pause("Press Enter");
  return enter_room;
}

}  // namespace mudfangs
