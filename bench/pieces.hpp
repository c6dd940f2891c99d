#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/ansi_encoder.hpp"
#include "console/console.hpp"
#include "game/scene.hpp"
#include "platform/clock.hpp"
#include "scripted.hpp"
#include "support/byte_keyboard.hpp"

namespace mudfangs::bench {

// Where the random values come from: a fixed cycle, a counted seed, or the game's own clock
// (only where luck changes nothing).
enum class Luck { cycle, counted, clock };
enum class Display { none, ansi };

// One piece of play, run over and over: the state it starts from, the lines typed, the scene it
// starts at and the scene that ends it (or the end of the program).
struct Piece {
  std::string name;
  std::vector<std::string> lines;
  Luck luck = Luck::cycle;
  std::vector<double> draws;  // for Luck::cycle
  std::uint32_t seed = 1;     // for Luck::counted: the random source is seeded with it first
  Scene first;
  Scene stop;  // ends the piece when it is about to run again; empty: the program's end
  void (*prepare)(GameState&) = nullptr;
};

// The console with no display, or with the real terminal encoder writing to /dev/null.
class Rig {
 public:
  Rig(const Piece& piece, Display display, Keyboard* keyboard = nullptr);
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Runs the piece once from its start; the scenes it ran, or nothing when it did not reach its
  // end (the input ran out first).
  std::optional<std::uint64_t> run();
  Game& game() { return *game_; }

 private:
  const Piece& piece_;
  test::ScriptedKeyboard replay_;
  CycleRandom cycle_;
  CountedRandom counted_;
  ClockRandom clock_{seconds_since_midnight};
  int null_fd_ = -1;
  std::unique_ptr<ByteSink> sink_;
  std::unique_ptr<AnsiEncoder> encoder_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<Game> game_;
};

// Every piece the benchmarks know, with the scenes of the game that exist. The pieces played by
// the pilot are recorded here, on the first seed from which it reaches the piece's end.
std::vector<Piece> all_pieces();

}  // namespace mudfangs::bench
