/*
 * Plays the last conversation before the final battle: it records the surface as the current room,
 * prints the coloured dialogue and the announcement, pauses, then names the battle as the next
 * scene.
 */
#include "world/confrontation.hpp"

#include <array>
#include <string_view>

#include "combat/final_battle.hpp"

namespace mudfangs {
namespace {

constexpr Colour hero = Colour::light_cyan;
constexpr Colour narration = Colour::grey;
constexpr Colour villain = Colour::magenta;

// The ten leading spaces of a continued speech line it up after "Draconis: ".
constexpr std::array<ColouredLine, 10> dialogue{{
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
  // The ladder room returns this scene directly, not through an exit, so the room number has to be
  // set here.
  game.state.room = surface_number;
  console.clear_screen();
  console.print_lines(dialogue);
  console.print_blank_lines(3);
  console.set_color(Colour::light_green);
  console.print_line("Final Battle --    DRACONIS vs SIR SNAGGLETOOTH    --");
  console.pause("Press Enter");
  return final_battle;
}

}  // namespace mudfangs
