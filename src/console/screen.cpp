#include "console/screen.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mudfangs {
namespace {

// Only printable ASCII reaches the screen, so the model and a real terminal always agree. A run
// is checked sixteen bytes at a time, or as two words that overlap when it is shorter (the last
// bytes overlapping those before), since the game's own text always passes.
using Chunk = unsigned char __attribute__((vector_size(16)));

template <typename Block>
Block load(const char* at) {
  Block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

// A byte is out when it is below ' ' or above '~': one more than it, taken as signed, is then
// at most ' ' (DEL and the high bytes wrap round to the negative), so one add and one signed
// compare tell.
using SignedChunk = signed char __attribute__((vector_size(16)));

// The same bytes as another type of their size (std::bit_cast, which not every standard library
// the game is built with has yet).
template <typename To, typename From>
To same_bytes(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

Chunk outside(Chunk chunk) {
  const auto next = same_bytes<SignedChunk>(static_cast<Chunk>(chunk + 1));
  return same_bytes<Chunk>(next <= static_cast<signed char>(' '));
}

// A word's bytes at once: one is out when its high bit is set, or when taking ' ' from it borrows
// or adding 1 to it reaches DEL (the lowest such byte is always caught, and one is enough).
template <typename Word>
Word outside(Word word) {
  constexpr Word ones = static_cast<Word>(static_cast<Word>(~Word{0}) / 0xff);
  return static_cast<Word>((word | (word - ones * ' ') | (word + ones)) & (ones * 0x80));
}

template <typename Word>
bool words_printable(const char* data, std::size_t size) {
  return (outside(load<Word>(data)) | outside(load<Word>(data + size - sizeof(Word)))) == 0;
}

[[gnu::always_inline]] inline bool printable(std::string_view text) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  if (size >= sizeof(Chunk)) {
    Chunk found{};
    for (std::size_t at = 0; at + sizeof(Chunk) < size; at += sizeof(Chunk)) {
      found |= outside(load<Chunk>(data + at));
    }
    found |= outside(load<Chunk>(data + size - sizeof(Chunk)));
    const auto halves = load<std::array<std::uint64_t, 2>>(reinterpret_cast<const char*>(&found));
    return (halves[0] | halves[1]) == 0;
  }
  // The short runs (a prompt's "? ", a typed key) are as common as the long ones.
  if (size >= sizeof(std::uint64_t)) return words_printable<std::uint64_t>(data, size);
  if (size >= sizeof(std::uint32_t)) return words_printable<std::uint32_t>(data, size);
  if (size >= sizeof(std::uint16_t)) return words_printable<std::uint16_t>(data, size);
  return size == 0 || (data[0] >= ' ' && data[0] <= '~');
}

void copy_printable(char* to, std::string_view text) {
  if (printable(text)) {
    std::memcpy(to, text.data(), text.size());
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    to[i] = ch >= ' ' && ch <= '~' ? ch : '?';
  }
}

}  // namespace

void Screen::fill_rows(int first, int count, std::uint8_t colour) {
  if (count <= 0) return;
  const std::size_t start = index(first, 1);
  const std::size_t cells = static_cast<std::size_t>(count) * screen_cols;
  std::memset(&chars_[start], ' ', cells);
  std::memset(&colours_[start], colour, cells);
}

void Screen::clear() {
  if (cells_kept_) fill_rows(1, colour_ == blank_colour_ ? used_rows_ : screen_rows, colour_);
  used_rows_ = 0;
  blank_colour_ = colour_;
  row_ = 1;
  col_ = 1;
  if (listener_) listener_->on_clear(colour_);
}

void Screen::set_color(int colour) {
  colour_ = static_cast<std::uint8_t>(colour & 15);
}

void Screen::move(int row, int col) {
  row_ = std::clamp(row, 1, screen_rows);
  col_ = std::clamp(col, 1, screen_cols);
}

void Screen::put(char ch) {
  // One key's echo at a time: the run of one cell without the loop over rows.
  if (ch < ' ' || ch > '~') ch = '?';
  if (cells_kept_) {
    chars_[index(row_, col_)] = ch;
    colours_[index(row_, col_)] = colour_;
    use_row(row_);
  }
  if (listener_) listener_->on_text(row_, col_, colour_, std::string_view(&ch, 1));
  if (++col_ > screen_cols) next_row();
}

inline std::string_view Screen::place(std::string_view run) {
  if (cells_kept_) return place_in_cells(run);
  return printable(run) ? run : made_printable(run);
}

std::string_view Screen::place_in_cells(std::string_view run) {
  const std::size_t start = index(row_, col_);
  copy_printable(&chars_[start], run);
  std::memset(&colours_[start], colour_, run.size());
  use_row(row_);
  return {&chars_[start], run.size()};
}

std::string_view Screen::made_printable(std::string_view run) {
  copy_printable(scratch_.data(), run);
  return {scratch_.data(), run.size()};
}

void Screen::write(std::string_view text) {
  while (!text.empty()) {
    // The part that fits on the cursor's row, told to the listener as one run.
    const std::size_t length =
        std::min(screen_cols - (static_cast<std::size_t>(col_) - 1), text.size());
    const std::string_view run = place(text.substr(0, length));
    if (listener_) listener_->on_text(row_, col_, colour_, run);
    text.remove_prefix(length);
    col_ += static_cast<int>(length);
    if (col_ > screen_cols) next_row();
  }
}

void Screen::write_line(std::string_view text) {
  // Most printed lines fit on the row they start on without reaching its end: one run, and the
  // listener told of it and of the line end in one call. The rest go the long way.
  const std::size_t length = text.size();
  if (length == 0 || length >= static_cast<std::size_t>(screen_cols + 1 - col_)) {
    write(text);
    line_end();
    return;
  }
  const std::string_view run = place(text);
  const int col = col_;
  col_ += static_cast<int>(length);
  if (listener_) listener_->on_line(row_, col, colour_, run);
  next_row();
}

void Screen::line_end() {
  if (listener_) listener_->on_line_end();
  next_row();
}

void Screen::next_row() {
  col_ = 1;
  if (row_ < text_rows) {
    ++row_;
    return;
  }
  row_ = text_rows;
  if (cells_kept_) scroll_cells();
  if (listener_) listener_->on_scroll();
}

void Screen::scroll_cells() {
  constexpr std::size_t moved = std::size_t{screen_cols} * (text_rows - 1);
  std::memmove(&chars_[index(1, 1)], &chars_[index(2, 1)], moved);
  std::memmove(&colours_[index(1, 1)], &colours_[index(2, 1)], moved);
  fill_rows(text_rows, 1, colour_);
  // Rows 1 to 24 moved up one, and the fresh row 24 is blank in the current colour.
  if (used_rows_ < screen_rows) {
    used_rows_ = colour_ == blank_colour_ ? std::max(used_rows_ - 1, 0) : text_rows;
  }
}

void Screen::erase_back() {
  if (col_ > 1) {
    --col_;
  } else if (row_ > 1) {
    --row_;
    col_ = screen_cols;
  } else {
    return;
  }
  if (cells_kept_) {
    chars_[index(row_, col_)] = ' ';
    colours_[index(row_, col_)] = colour_;
    use_row(row_);
  }
  if (listener_) listener_->on_text(row_, col_, colour_, " ");
}

std::string Screen::text(int row) const {
  const char* const chars = &chars_[index(row, 1)];
  std::size_t width = screen_cols;
  while (width > 0 && chars[width - 1] == ' ') --width;
  return std::string(chars, width);
}

int Screen::last_used_row() const {
  for (int row = used_rows_; row >= 1; --row) {
    const char* const chars = &chars_[index(row, 1)];
    if (std::any_of(chars, chars + screen_cols, [](char ch) { return ch != ' '; })) return row;
  }
  return 0;
}

}  // namespace mudfangs
