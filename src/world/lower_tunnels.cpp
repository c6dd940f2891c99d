// Rooms 1 to 6: the cell, the passage outside it, the long hall, the fork with its stone wall, the
// dead end with the fire scroll and the crawl tunnel east.
#include <array>
#include <string_view>

#include "world/room_frame.hpp"
#include "world/rooms.hpp"

namespace mudfangs {
namespace {

// The first drawing only: waking up, and Draconis's letter on the gate.
constexpr std::array<std::string_view, 9> awakening{
    "You awake, finding yourself still in that room.  You pull yourself up off the",
    "damp stones and look about.  There is an exit to the west, but its gate is",
    "closed and locked.  Nailed to the gate is a letter:  Dear Sir Snaggletooth,",
    "your granny is fine.  That telephone call came from one of my men, to lure you",
    "out where we could catch you.  Make yourself at home down there.  In several",
    "weeks we shall come back to gather up your bones and feed them to the sharks.",
    "Until then, old friend, do enjoy the quiet.",
    "Sincerely, Draconis",
    "You tear the note off the wall and pocket it.",
};

// Drawing the cell changes the state as well: the first drawing shows the letter and sets
// note_taken, so later ones start at the short description.
void describe_cell(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  if (!state.note_taken) {
    console.print_lines(awakening);
    state.note_taken = true;
  }
  console.print_line("The cell is cramp and dark...the exit is to the west");
  if (!state.cell_gate_open) console.print_line("but the gate is shut and locked");
}

// The key goes through its states in order: "x" moves it from not_found to lying_there, "t" from
// there to in_the_gate. A "t" before the search matches nothing and is handed back as nullopt, and
// so is a second "x".
std::optional<Scene> cell_commands(Game& game, std::string_view command) {
  GameState& state = game.state;
  // The row's west exit to room 2 is there from the start, so the locked gate is held by catching
  // "w"; once it is open, "w" passes on.
  if (command == "w" && !state.cell_gate_open) {
    return answer(game, {"Hmm..this gate is locked shut.  Wish I had a key!"});
  }
  if (command == "x" && state.key_found == KeyState::not_found) {
    state.key_found = KeyState::lying_there;
    return answer(game, {"While running your hands across the wall a brick pops loose",
                         "Behind it you discover a key"});
  }
  if (command == "t" && state.key_found == KeyState::lying_there) {
    // Set together, because the gate is open exactly when the key is taken; the key's change alone
    // would leave the gate shut with no key left to find.
    state.cell_gate_open = true;
    state.key_found = KeyState::in_the_gate;
    return answer(
        game, {"You take the key and quickly turn to fit it in the gate.", "The gate lifts open"});
  }
  return std::nullopt;
}

// Room 2's row has no way east, so "e" does not lead back into the cell. The flag only picks the
// line: the first try tells of the gate dropping, later ones that it is closed.
std::optional<Scene> outside_the_cell_commands(Game& game, std::string_view command) {
  GameState& state = game.state;
  if (command != "e") return std::nullopt;
  if (state.cell_gate_dropped) {
    return answer(game, {"The gate is closed and you can't lift it back up."});
  }
  state.cell_gate_dropped = true;
  return answer(game, {"As you head towards your cell the gate drops and",
                       "you jump back just in time to see it crash down inches",
                       "from your face.  You try the key but cannot lift", "the gate back open."});
}

void describe_fork(Game& game) {
  const GameState& state = game.state;
  Console& console = game.console;
  console.print_lines({"The tunnel breaks off into the east and west.",
                       "Back to the south the tunnel leads towards your cell."});
  // Three cases: no mallet, a mallet with the wall standing, and no word of the wall once it is
  // gone. The last needs has_mallet to stay true, so a mallet used up by the swing would bring the
  // wall back into the text.
  if (!state.has_mallet) {
    console.print_lines({"But a solid, stone wall blocks the eastern path.",
                         "Maybe you could find something to break this wall down with."});
  } else if (!state.stone_wall_destroyed) {
    console.print_line("Hmmm..a stone wall.  A (m)allet would make short work of this wall.");
  }
}

// The mallet lies the other way: from the fork the hero goes by rooms 3, 15, 16, 17 and 18 to the
// chest in 19, then comes back to swing it with "m".
constexpr Barrier stone_wall{"e",
                             "The wall blocks your path.",
                             "m",
                             &GameState::has_mallet,
                             &GameState::stone_wall_destroyed,
                             "You don't have the mallet yet.",
                             "You swing your mallet and destroy the wall.",
                             "You already destroyed the wall."};

std::optional<Scene> fork_commands(Game& game, std::string_view command) {
  return barrier_commands(game, stone_wall, command);
}

void describe_dead_end(Game& game) {
  game.console.print_line("You hit a dead-end.");
  // has_fire_scroll also tells where the scroll is: false means it still lies here.
  if (!game.state.has_fire_scroll) game.console.print_line("There is a scroll on the floor");
}

// A bool, so taken is simply true; the ice wall in room 9 asks for this same flag.
constexpr Pickup<bool> fire_scroll{&GameState::has_fire_scroll, true,
                                   "You see a fire scroll lying on the floor.",
                                   "Picks up the fire scroll."};

std::optional<Scene> dead_end_commands(Game& game, std::string_view command) {
  return pickup_commands(game, fire_scroll, command);
}

}  // namespace

// Two rows name an exit that starts out closed, the cell's west and the fork's east, and the
// commands function of each room holds it. Exits run north, east, south, west, as in the long
// hall: 4 to the north, 2 to the south, 15 to the west.
constexpr std::array<Room, 6> lower_tunnels{{
    {.number = cell_number,
     .name = "the cell",
     .describe = describe_cell,
     .exits = {no_way, no_way, no_way, way(2)},
     .commands = cell_commands},
    {.number = 2,
     .name = "the passage by the cell",
     .text = "You come faced to a wall, but to the north is a long, dark passageway.\n"
             "Your cell lies back to the east, and walls stand to the south and the west.\n"
             "The ground is rocky underfoot, and a faint glimmer shows up ahead.",
     .exits = {way(3), no_way, no_way, no_way},
     .commands = outside_the_cell_commands},
    {.number = 3,
     .name = "the long hall",
     .text = "You start your way down the long, dark hall.\n"
             "Far ahead a light flickers against the stones.\n"
             "To the west the hall opens into a big room.",
     .exits = {way(4), no_way, way(2), way(15)}},
    {.number = 4,
     .name = "the fork",
     .describe = describe_fork,
     .exits = {no_way, way(6), way(3), way(5)},
     .commands = fork_commands},
    {.number = 5,
     .name = "the dead end",
     .describe = describe_dead_end,
     .exits = {no_way, way(4), no_way, no_way},
     .commands = dead_end_commands},
    {.number = 6,
     .name = "the crawl tunnel",
     .text = "You're crawling east through a long tunnel.\n"
             "Behind you, back to the west, lies another room.",
     .exits = {no_way, way(8), no_way, way(4)}},
}};

}  // namespace mudfangs
