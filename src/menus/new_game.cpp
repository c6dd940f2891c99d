/*
 * Shows two pages of fixed text, each held on screen by a pause, then hands over to the first
 * scene of play. The game state is not touched here: title_menu has already reset it before this
 * scene can be chosen there.
 */
#include "menus/new_game.hpp"

#include <array>
#include <string_view>

#include "world/rooms.hpp"

namespace mudfangs {
namespace {

// The count is part of the type: an extra line fails to compile, while a missing one leaves an
// empty view at the end.
constexpr std::array<std::string_view, 3> introduction{
    "Your name is Sir Snaggletooth.  You are a cunning alligator with a huge",
    "appetite, and a member of the nobility of your humble town.  Rich as you are,",
    "you are generous with your wealth, and the townsfolk think well of you for it.",
};

// The length is tied to the cursor rows in new_game. Starting from the top row, 19 lines end on
// row 19, which leaves row 20 blank above the closing line on row 21. A longer story needs that
// row moved down too.
constexpr std::array<std::string_view, 19> story{
    "One morning the telephone rings with sad news: your grandmother has died.",
    "Grief-stricken, you set off for her house at once, taking the short cut",
    "through the woods to save time.",
    "Halfway there the birds fall silent.  Shadows move between the trunks, and",
    "before you can turn back a band of the Mudfangs bursts out of the brush.",
    "They surround you, snarling, their crude blades drawn.",
    "You set your feet and raise your cane, ready to fight every last one of them,",
    "as the Mudfangs circle closer, waiting for the signal to strike.",
    "Then hoofbeats sound on the road, and out of the trees rides Draconis, your",
    "oldest friend.  Relief floods through you... but he does not draw his sword.",
    "Instead he nods to the Mudfangs, and a heavy net drops over your head.",
    "They drag you, kicking and thrashing, to the side of the road, where",
    "Draconis pulls back a trap door hidden beneath the leaves.",
    "Without a word, he has them push you through.",
    "You fall for a long, long time, down through the dark, until at last you",
    "land with a crash on a cold stone floor, and everything goes black.",
    "When your eyes open you find yourself in an old jail cell far underground.",
    "You lie there in the dark, wondering why Draconis betrayed you, and what",
    "on earth the Mudfangs could want with you.",
};

}  // namespace

Scene new_game(Game& game) {
  Console& console = game.console;
  console.clear_screen();
  console.set_color(Colour::grey);
  console.print_lines(introduction);
  // An absolute position keeps the prompt in the same place on both pages, however many lines the
  // text has.
  console.move_cursor(24, 1);
  console.pause("Press Enter to Continue.");

  console.clear_screen();
  console.set_color(Colour::grey);
  console.print_lines(story);
  console.move_cursor(21, 1);
  console.print_line("And so our story begins......");
  console.move_cursor(24, 1);
  console.pause("Press Enter to Continue");
  return cell;
}

}  // namespace mudfangs
