#include "platform/browser.hpp"

#include <emscripten.h>

#include <cstddef>
#include <string>
#include <utility>

// The page side lives in web/bridge.mjs, as window.mudfangs.

// NOLINTBEGIN: the bodies are JavaScript
EM_JS(void, page_write, (const char* bytes, int length),
      { mudfangs.write(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, page_story, (const char* bytes, int length),
      { mudfangs.story(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(int, page_take_byte, (), { return mudfangs.takeByte(); });
EM_ASYNC_JS(int, page_wait_byte, (), { return await mudfangs.waitByte(); });
EM_JS(double, page_seed_value, (), { return mudfangs.seed(); });
EM_ASYNC_JS(void, page_play_again, (), { await mudfangs.playAgain(); });

// localStorage throws where the browser refuses it (some private modes, a full quota), even on
// the first look at window.localStorage, so every call catches and answers with a code:
// 0 done; 1 storage full (a write), or the text changed while it was read (storage_read);
// 2 storage unavailable; 3 a character no save holds (storage_read). The keys, and the Web
// Lock's name, are the page's (web/storage-keys.mjs). (Only == and != here: the formatter splits
// ===.)

// The length of the saved text, -1 when there is none, -2 when storage is unavailable.
// The text is ASCII, one byte a character.
EM_JS(int, storage_length, (), {
  try {
    const text = window.localStorage.getItem(mudfangs.keys.savedGame);
    return text == null ? -1 : text.length;
  } catch (error) {
    return -2;
  }
});
// Copies the saved text into bytes, which holds `length`; 0 when it was still that long. A save
// is ASCII: any other character is refused whole, as no byte of it could be read for it.
EM_JS(int, storage_read, (char* bytes, int length), {
  try {
    const text = window.localStorage.getItem(mudfangs.keys.savedGame);
    if (text == null || text.length != length) return 1;
    for (let i = 0; i < length; ++i) {
      const code = text.charCodeAt(i);
      if (code > 127) return 3;
      HEAPU8[bytes + i] = code;
    }
    return 0;
  } catch (error) {
    return 2;
  }
});
EM_JS(int, storage_write, (const char* bytes, int length), {
  let text = "";
  for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
  try {
    window.localStorage.setItem(mudfangs.keys.savedGame, text);
    return 0;
  } catch (error) {
    return error && error.name == "QuotaExceededError" ? 1 : 2;
  }
});
EM_JS(int, storage_remove, (), {
  try {
    window.localStorage.removeItem(mudfangs.keys.savedGame);
    return 0;
  } catch (error) {
    return 2;
  }
});
// Moves the saved text to the bad copy's key; nothing to move is done too.
EM_JS(int, storage_move, (), {
  try {
    const storage = window.localStorage;
    const text = storage.getItem(mudfangs.keys.savedGame);
    if (text == null) return 0;
    storage.setItem(mudfangs.keys.badSave, text);
    storage.removeItem(mudfangs.keys.savedGame);
    return 0;
  } catch (error) {
    return error && error.name == "QuotaExceededError" ? 1 : 2;
  }
});
// One tab's game at a time uses the saved game: the one holding the Web Lock named for it, taken
// when free and held until the page goes (a callback whose promise never settles). 1 held, 0 held
// by another tab; where the browser has no Web Locks, or refuses them, every tab may use it.
EM_ASYNC_JS(int, lock_saved_game, (), {
  const locks = navigator.locks;
  if (!locks) return 1;
  return await new Promise(function(resolve) {
    const options = {ifAvailable : true};
    locks
        .request(
            mudfangs.keys.savedGame, options,
            function(lock) {
              resolve(lock ? 1 : 0);
              return lock ? new Promise(function(){}) : undefined;
            })
        .catch(function() { resolve(1); });
  });
});
// NOLINTEND

namespace mudfangs {

void Browser::start(const Screen& screen) {
  screen_ = &screen;
  encoder_.start_game_screen();
  // Nothing else shows the page's answers in the story: they follow their prompts.
  to_lines_.start(screen, true);
}

void Browser::flush() {
  if (screen_) encoder_.flush(*screen_);
  if (!story_.empty()) page_story(story_.data(), static_cast<int>(story_.size()));
  story_.clear();
}

void Browser::finish() {
  to_lines_.finish();
  flush();
}

void Browser::on_run(std::uint8_t colour, std::string_view text, Run run) {
  // A run is announced by its colour, and a typed one by a mark of its own; the text itself is
  // printable ASCII, so no control byte can be mistaken for it.
  story_ += run == Run::typed ? story_typed : story_colour;
  story_ += static_cast<char>('@' + (colour & 15));
  story_ += text;
}

void Browser::on_break(Break kind) {
  story_ += kind == Break::clear ? story_clear : story_line;
}

void Browser::send(std::string_view bytes) {
  page_write(bytes.data(), static_cast<int>(bytes.size()));
}

Key Browser::next_key() {
  to_lines_.begin_reading();
  return keys_.next_key([this](char* buffer, std::size_t) {
    int byte = page_take_byte();
    if (byte < 0) {
      // Everything typed so far is handled: show the result, then sleep until the next key.
      flush();
      about_to_wait([] { return false; });
      byte = page_wait_byte();
    }
    buffer[0] = static_cast<char>(byte);
    return std::size_t{1};
  });
}

namespace {

constexpr const char* unavailable_text = "the browser's storage is not available";

StoreFailure storage_failure(int code) {
  switch (code) {
    case 0:
      return std::nullopt;
    case 1:
      return std::string("the browser's storage is full");
    default:
      return std::string(unavailable_text);
  }
}

}  // namespace

SaveStore::Claim LocalStorageStore::claim(std::string& reason) {
  if (storage_length() == -2) {
    reason = unavailable_text;
    return Claim::unavailable;
  }
  // Once held, the lock stays this page's for the next rounds too.
  if (!locked_) locked_ = lock_saved_game() != 0;
  return locked_ ? Claim::ours : Claim::in_use;
}

SaveStore::Loaded LocalStorageStore::load() {
  const int length = storage_length();
  if (length == -1) return {};
  if (length == -2) return {Loaded::Kind::unreadable, unavailable_text};
  if (static_cast<std::size_t>(length) > largest_save)
    return {Loaded::Kind::unreadable, "it is too large"};
  std::string text(static_cast<std::size_t>(length), '\0');
  switch (storage_read(text.data(), length)) {
    case 0:
      return {Loaded::Kind::text, std::move(text)};
    case 1:
      return {Loaded::Kind::unreadable, "it changed while it was read"};
    case 3:
      return {Loaded::Kind::unreadable, "it holds a character no saved game has"};
    default:
      return {Loaded::Kind::unreadable, unavailable_text};
  }
}

SaveStore::Saved LocalStorageStore::save(std::string_view text) {
  StoreFailure failure = storage_failure(storage_write(text.data(), static_cast<int>(text.size())));
  return {!failure, std::move(failure)};
}

StoreFailure LocalStorageStore::remove() {
  return storage_failure(storage_remove());
}

StoreFailure LocalStorageStore::set_aside() {
  return storage_failure(storage_move());
}

std::optional<std::uint32_t> page_seed() {
  const double seed = page_seed_value();
  if (seed < 0) return std::nullopt;
  return static_cast<std::uint32_t>(seed);
}

void wait_to_play_again() {
  page_play_again();
}

}  // namespace mudfangs
