#include "scripted.hpp"

namespace mudfangs::bench {

ReplayKeyboard::ReplayKeyboard(const std::vector<std::string>& lines, AtEnd at_end)
    : at_end_(at_end) {
  load(lines);
}

void ReplayKeyboard::load(const std::vector<std::string>& lines) {
  keys_.clear();
  for (const std::string& line : lines) {
    for (char ch : line) keys_.push_back({Key::Kind::character, ch});
    keys_.push_back({Key::Kind::enter});
  }
  next_ = 0;
}

Key ReplayKeyboard::next_key() {
  if (next_ == keys_.size()) {
    if (at_end_ == AtEnd::end_input || keys_.empty()) return {Key::Kind::end_of_input};
    next_ = 0;
  }
  const Key key = keys_[next_++];
  if (key.kind == Key::Kind::enter) ++lines_read_;
  return key;
}

double CycleRandom::random_unit() {
  if (values_.empty()) return 0.0;
  if (next_ == values_.size()) next_ = 0;
  return values_[next_++];
}

}  // namespace mudfangs::bench
