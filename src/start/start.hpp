#pragma once

#include <functional>

#include "console/console.hpp"
#include "console/random.hpp"
#include "save/store.hpp"

namespace mudfangs {

// What an operating system gives the game's start: where it draws, how it knows a terminal, and
// where the saved game lives. Each edition's main hands one of these to start().
class System {
 public:
  virtual ~System() = default;
  // Standard output is a terminal (or console) that the full screen can draw on.
  virtual bool output_is_terminal() = 0;
  // The terminal's type as TERM names it; nothing, empty or "dumb" means it cannot draw.
  virtual const char* terminal_name() = 0;
  // The system keeps the store: it holds the saved game's lock for as long as the game runs.
  virtual SaveStore& saved_game_store() = 0;
  // Takes the screen, runs play on a console drawn there, and hands the screen back on every way
  // out; the exit status.
  virtual int play_on_screen(RandomSource& random, bool colours,
                             const std::function<void(Console&)>& play) = 0;
};

// The game from its command line to its exit status, the same on every system: the options, the
// random source, the plain stream or the full screen, the saved game, the scenes.
int start(int argc, char** argv, System& system);

}  // namespace mudfangs
