#include <windows.h>

#include <cstdlib>

#include "platform/windows/console_screen.hpp"
#include "platform/windows/folder_store.hpp"
#include "start/start.hpp"

namespace {

using namespace mudfangs;

// The game in a Windows console, saved under the local application data folder.
class WindowsSystem final : public System {
 public:
  bool output_is_terminal() override {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  }
  // A console draws whatever TERM says, and most have none; one that names a dumb terminal still
  // gets the plain lines.
  const char* terminal_name() override {
    const char* term = std::getenv("TERM");  // NOLINT(concurrency-mt-unsafe): read once
    return term != nullptr ? term : "console";
  }
  SaveStore& saved_game_store() override { return store_; }
  int play_on_screen(RandomSource& random, bool colours,
                     const std::function<void(Console&)>& play) override {
    windows::ConsoleScreen screen(colours);
    Console console(screen, random);
    try {
      screen.start(console.screen());
      play(console);
    } catch (const IoFailure&) {  // kept by the console screen, said once it is handed back
    }
    screen.finish();
    return screen.failure() ? report(*screen.failure()) : 0;
  }

 private:
  // Made in place, never moved: a store holds its lock.
  windows::FolderStore store_ = windows::FolderStore::in_local_app_data();
};

}  // namespace

int main(int argc, char** argv) {
  WindowsSystem system;
  return start(argc, argv, system);
}
