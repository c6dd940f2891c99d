#include "world/confrontation.hpp"

#include <array>
#include <string_view>

#include "combat/final_battle.hpp"

namespace mudfangs {
namespace {

struct Speech {
  int colour;
  std::string_view line;
};

constexpr int hero = 11;
constexpr int narration = 8;
constexpr int villain = 5;

// Each speech's colour is set before its first line; continuation lines keep it.
constexpr std::array<Speech, 10> dialogue{{
    {hero, "Snag: Draconis!"},
    {narration, "Draconis turns around."},
    {villain, "Draconis: Well, well... Snag.  So you escaped my little dungeon after all."},
    {villain, "          Good thing I stayed here to make sure of you."},
    {hero, "Snag: Why are you doing this?"},
    {villain, "Draconis: Because you deserve it, you and all your rich noble friends.  You"},
    {villain, "          look down on people like me who live in the slums, so I formed the"},
    {villain, "          Mudfangs to kill every last one of you, one by one."},
    {hero, "Snag: But I thought we were such good friends, Drac."},
    {villain, "Draconis: Hah!  You're stupid, even for a noble.  Prepare yourself!"},
}};

}  // namespace

Scene confrontation(Game& game) {
  Console& console = game.console;
  game.state.room = 14;
  console.clear_screen();
  for (const Speech& speech : dialogue) {
    console.set_color(speech.colour);
    console.print_line(speech.line);
  }
  for (int i = 0; i < 3; ++i) console.print_line("");
  console.set_color(10);
  console.print_line("Final Battle --    DRACONIS vs SIR SNAGGLETOOTH    --");
  console.pause("Press Enter");
  return final_battle;
}

}  // namespace mudfangs
