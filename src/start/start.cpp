#include "start/start.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "game/scene.hpp"
#include "menus/continue_game.hpp"
#include "platform/clock.hpp"
#include "platform/options.hpp"
#include "platform/plain.hpp"
#include "save/saved_game.hpp"

namespace mudfangs {
namespace {

constexpr int standard_input = 0;
constexpr int standard_output = 1;
constexpr int standard_error = 2;
constexpr int usage_status = 2;

// What was asked for on standard output, checked as every write of the game is: a full disk or a
// closed descriptor ends with failure_status and one line saying so.
int print(const std::string& text) {
  if (write_all(standard_output, text)) return 0;
  return report({"write standard output", errno});
}

// Either mode plays the same game, saved in the same place; the saved game is offered first.
void play(Console& console, System& system) {
  SavedGame saved_game(system.saved_game_store());
  Game game{{}, console, &saved_game};
  run_scenes(game, start_of_play);
}

int play_plain(RandomSource& random, System& system) {
  PlainLines plain(standard_input, standard_output);
  Console console(plain, random, &plain.display());
  plain.start(console.screen());
  play(console, system);
  plain.finish();
  // A failed read or write ends the game with its reason on standard error.
  return plain.failure() ? report(*plain.failure()) : 0;
}

}  // namespace

int start(int argc, char** argv, System& system) {
  const Options options = parse_options(argc, argv);
  switch (options.action) {
    case Options::Action::help:
      return print(usage_text());
    case Options::Action::version:
      return print(version_text());
    case Options::Action::usage_error:
      write_all(standard_error, usage_error_text(options.error));
      return usage_status;
    case Options::Action::play:
      break;
  }
  ClockRandom random(seconds_since_midnight, options.seed);
  if (plain_mode(options.mode, system.output_is_terminal(), system.terminal_name())) {
    return play_plain(random, system);
  }
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else runs
  const char* no_color = std::getenv("NO_COLOR");
  return system.play_on_screen(random, no_color == nullptr || *no_color == '\0',
                               [&](Console& console) { play(console, system); });
}

}  // namespace mudfangs
