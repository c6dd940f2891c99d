#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "console/random.hpp"
#include "game/scene.hpp"
#include "menus/continue_game.hpp"
#include "platform/fd_io.hpp"
#include "platform/file_store.hpp"
#include "platform/options.hpp"
#include "platform/plain.hpp"
#include "platform/terminal.hpp"
#include "save/saved_game.hpp"

namespace {

using namespace mudfangs;

// What was asked for on standard output, checked as every write of the game is: a full disk or a
// closed descriptor ends with failure_status and one line saying so.
int print(const std::string& text) {
  if (write_all(STDOUT_FILENO, text)) return 0;
  return report({"write standard output", errno});
}

// Either mode plays the same game, saved in the same place; the saved game is offered first.
void play(Console& console) {
  FileStore store = FileStore::from_environment();
  SavedGame saved_game(store);
  Game game{{}, console, &saved_game};
  run_scenes(game, start_of_play);
}

int play_plain(RandomSource& random) {
  PlainLines plain(STDIN_FILENO, STDOUT_FILENO);
  Console console(plain, random, &plain.display());
  plain.start(console.screen());
  play(console);
  plain.finish();
  // A failed read or write ends the game with its reason on standard error.
  return plain.failure() ? report(*plain.failure()) : 0;
}

int play_on_screen(RandomSource& random) {
  const char* no_color = std::getenv("NO_COLOR");
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO, no_color == nullptr || *no_color == '\0');
  Console console(terminal, random, &terminal.display());
  try {
    terminal.start(console.screen());
    play(console);
  } catch (const IoFailure&) {  // kept by the terminal, said once it is handed back
  }
  terminal.finish();
  return terminal.failure() ? report(*terminal.failure()) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away is a failed write, reported like any other, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const Options options = parse_options(argc, argv);
  switch (options.action) {
    case Options::Action::help:
      return print(usage_text());
    case Options::Action::version:
      return print(version_text());
    case Options::Action::usage_error:
      write_all(STDERR_FILENO, usage_error_text(options.error));
      return 2;
    case Options::Action::play:
      break;
  }
  ClockRandom random(options.seed);
  if (plain_mode(options.mode, isatty(STDOUT_FILENO) != 0, std::getenv("TERM"))) {
    return play_plain(random);
  }
  return play_on_screen(random);
}
