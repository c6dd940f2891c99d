#pragma once

#include <string>
#include <string_view>

#include "save/save_text.hpp"
#include "save/store.hpp"

namespace mudfangs::test {

// The text the game saves for this state.
inline std::string saved_text(const GameState& state) {
  std::string text;
  write_save(state, text);
  return text;
}

// Hands everything on to another store and counts the saves that worked.
class CountingStore final : public StoreOnStore {
 public:
  using StoreOnStore::StoreOnStore;
  Saved save(std::string_view text) override {
    Saved saved = StoreOnStore::save(text);
    if (!saved.failure) ++saves;
    return saved;
  }

  int saves = 0;
};

}  // namespace mudfangs::test
