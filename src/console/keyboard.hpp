#pragma once

#include <optional>
#include <string_view>

namespace mudfangs {

// One key as the line editor sees it.
struct Key {
  enum class Kind { character, backspace, enter, end_of_input };
  Kind kind = Kind::end_of_input;
  char ch = 0;
};

// Keys handed out together: typed characters (printable ASCII, never a tab) already read, then
// the key after them when it is in hand too. The characters stay valid until the next call.
struct KeyRun {
  std::string_view characters;
  std::optional<Key> then;
};

// Work that must never stand between a key and the screen (the save): it is done while the game
// waits for the player, once everything answered so far is written out.
class WaitWork {
 public:
  virtual ~WaitWork() = default;
  // Asked first, so that a backend looks for input already typed only when there is work.
  virtual bool due() const = 0;
  virtual void run() = 0;
};

// Where typed keys come from: the real keyboard, a pipe, or a test's script.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until the next key. After end_of_input every call returns end_of_input again.
  virtual Key next_key() = 0;
  // The same keys, several at once where the backend holds them: a line typed ahead or piped in
  // comes in one step. By default one key at a time.
  virtual KeyRun next_keys() { return {{}, next_key()}; }
  // The next keys as the backend hands them out best: in runs where it overrides next_keys and
  // says so, or else one key in one call.
  KeyRun keys() { return in_runs_ ? next_keys() : KeyRun{{}, next_key()}; }
  void set_wait_work(WaitWork* work) { work_ = work; }

 protected:
  // Said once by a backend whose next_keys hands out runs; asking each of the others for a run
  // would cost a second call per key.
  void hand_out_runs() { in_runs_ = true; }

  // Each backend calls this once its output is written, just before it waits for input.
  // input_pending() tells whether input is already there; then the work waits for the next wait,
  // so that answers typed ahead are shown without delay.
  template <typename Pending>
  void about_to_wait(Pending&& input_pending) {
    if (work_ && work_->due() && !input_pending()) work_->run();
  }

 private:
  WaitWork* work_ = nullptr;
  bool in_runs_ = false;
};

// Raised by the console when the keyboard has no more lines; the scene loop ends the program.
struct InputEnded {};

}  // namespace mudfangs
