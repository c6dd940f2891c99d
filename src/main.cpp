#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/file_store.hpp"
#include "platform/terminal.hpp"
#include "start/start.hpp"

namespace {

using namespace mudfangs;

// The game on a POSIX terminal, saved under the XDG state folder.
class PosixSystem final : public System {
 public:
  // The modes found here are the ones the terminal starts from: read once.
  bool output_is_terminal() override {
    output_is_terminal_ = tcgetattr(STDOUT_FILENO, &output_modes_) == 0;
    return output_is_terminal_;
  }
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else runs
  const char* terminal_name() override { return std::getenv("TERM"); }
  SaveStore& saved_game_store() override { return store_; }
  int play_on_screen(RandomSource& random, bool colours,
                     const std::function<void(Console&)>& play) override {
    Terminal terminal(STDIN_FILENO, STDOUT_FILENO, colours);
    Console console(terminal, random, &terminal.display());
    try {
      terminal.start(console.screen(), output_is_terminal_ ? &output_modes_ : nullptr);
      play(console);
    } catch (const IoFailure&) {  // kept by the terminal, said once it is handed back
    }
    terminal.finish();
    return terminal.failure() ? report(*terminal.failure()) : 0;
  }

 private:
  // Made in place, never moved: a store holds its lock.
  FileStore store_ = FileStore::from_environment();
  bool output_is_terminal_ = false;
  termios output_modes_{};
};

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away is a failed write, reported like any other, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  PosixSystem system;
  return start(argc, argv, system);
}
