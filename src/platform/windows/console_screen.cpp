#include "platform/windows/console_screen.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/input_pending.hpp"
#include "platform/size_message.hpp"
#include "platform/windows/errors.hpp"

namespace mudfangs::windows {
namespace {

// What the console control handler shares with the game. The handler runs on a thread of its
// own; whichever of the two hands the console back first does it, once.
struct HandBack {
  std::atomic<bool> active{false};
  HANDLE original = INVALID_HANDLE_VALUE;  // the buffer that was active at the start
  HANDLE input = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  bool has_input_mode = false;
};

HandBack g_hand_back;

void hand_back() noexcept {
  if (!g_hand_back.active.exchange(false)) return;
  SetConsoleActiveScreenBuffer(g_hand_back.original);
  if (g_hand_back.has_input_mode) SetConsoleMode(g_hand_back.input, g_hand_back.input_mode);
}

// Ctrl+C, Ctrl+Break, a closed window, logoff and shutdown: the console goes back first, then the
// default handler ends the process as it would have without the game's.
BOOL WINAPI on_console_event(DWORD) {
  hand_back();
  return FALSE;
}

// Keys as the console gives them, each event one key: only the ASCII that a terminal would
// send as the same bytes, so the decoder answers, edits and ignores exactly as on a terminal.
// Arrows and the like carry no character and are dropped, as their escape sequences are.
void add_key(const KEY_EVENT_RECORD& key, std::string& typed) {
  const wchar_t ch = key.uChar.UnicodeChar;
  if (!key.bKeyDown || ch == 0 || ch >= 0x80) return;
  typed.append(std::max<WORD>(key.wRepeatCount, 1), static_cast<char>(ch));
}

bool same(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

ConsoleScreen::~ConsoleScreen() {
  finish();
}

void ConsoleScreen::start(const Screen& screen) {
  screen_ = &screen;
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE original = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(original, &info) == 0) {
    fail("use the console", errno_of(GetLastError()));
  }
  plain_attributes_ = info.wAttributes;
  own_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (own_ == INVALID_HANDLE_VALUE) fail("use the console", errno_of(GetLastError()));
  DWORD input_mode = 0;
  input_is_console_ = GetConsoleMode(input_, &input_mode) != 0;
  g_hand_back.original = original;
  g_hand_back.input = input_;
  g_hand_back.input_mode = input_mode;
  g_hand_back.has_input_mode = input_is_console_;
  static const bool registered = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
  (void)registered;
  g_hand_back.active = true;  // before the swap: a Ctrl+C right after it must swap back
  if (SetConsoleActiveScreenBuffer(own_) == 0) fail("use the console", errno_of(GetLastError()));
  if (input_is_console_) {
    // Keys one by one, unechoed; Ctrl+C stays the console's, for the handler; resizes reported.
    DWORD mode = input_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                  ENABLE_MOUSE_INPUT | 0x0200);  // VT input
    mode |= ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    SetConsoleMode(input_, mode);
  }
  fit_window();
}

void ConsoleScreen::finish() noexcept {
  if (own_ == INVALID_HANDLE_VALUE) return;
  hand_back();
  CloseHandle(own_);
  own_ = INVALID_HANDLE_VALUE;
}

void ConsoleScreen::fail(const char* what, int error) {
  if (!failure_) failure_ = IoFailure{what, error};
  throw IoFailure(*failure_);
}

Key ConsoleScreen::next_key() {
  return keys_.next_key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
}

std::size_t ConsoleScreen::fill(char* buffer, std::size_t size) {
  if (!input_is_console_) {
    draw();
    about_to_wait([] { return input_pending(0); });
    const std::ptrdiff_t count = read_some(0, buffer, size);
    if (count < 0) fail("read standard input", errno);
    return static_cast<std::size_t>(count);
  }
  for (;;) {
    if (game_shown_ && !typed_.empty()) {
      const std::size_t count = std::min(size, typed_.size());
      typed_.copy(buffer, count);
      typed_.erase(0, count);
      return count;
    }
    draw();
    about_to_wait([this] {
      DWORD events = 0;
      return GetNumberOfConsoleInputEvents(input_, &events) != 0 && events > 0;
    });
    std::array<INPUT_RECORD, 128> records{};
    DWORD count = 0;
    if (ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count) ==
        0) {
      fail("read standard input", errno_of(GetLastError()));
    }
    bool resized = false;
    for (DWORD i = 0; i < count; ++i) {
      if (records[i].EventType == KEY_EVENT) add_key(records[i].Event.KeyEvent, typed_);
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
    }
    // Not every console reports a resize: the size is looked at with every key as well.
    const COORD now = window_size();
    if (resized || now.X != window_.X || now.Y != window_.Y) fit_window();
  }
}

CHAR_INFO ConsoleScreen::cell_at(int row, int col) const {
  const Cell cell = screen_->at(row, col);
  CHAR_INFO out{};
  out.Char.UnicodeChar = static_cast<unsigned char>(cell.ch);
  // The palette is numbered as the console's attributes are: blue 1, green 2, red 4, bright 8;
  // the background stays black.
  out.Attributes = colours_ ? static_cast<WORD>(cell.colour & 15) : plain_attributes_;
  return out;
}

void ConsoleScreen::draw() {
  if (!game_shown_ || screen_ == nullptr) return;
  for (int row = 0; row < screen_rows; ++row) {
    const auto shown_row = shown_.begin() + static_cast<std::ptrdiff_t>(row) * screen_cols;
    std::array<CHAR_INFO, screen_cols> line{};
    int first = -1;
    int last = -1;
    for (int col = 0; col < screen_cols; ++col) {
      line[col] = cell_at(row + 1, col + 1);
      if (shown_known_ && same(line[col], shown_row[col])) continue;
      if (first < 0) first = col;
      last = col;
    }
    if (first < 0) continue;
    SMALL_RECT region{static_cast<SHORT>(first), static_cast<SHORT>(row), static_cast<SHORT>(last),
                      static_cast<SHORT>(row)};
    if (WriteConsoleOutputW(own_, line.data(), {screen_cols, 1}, {static_cast<SHORT>(first), 0},
                            &region) == 0) {
      fail("write standard output", errno_of(GetLastError()));
    }
    std::copy(line.begin() + first, line.begin() + last + 1, shown_row + first);
  }
  shown_known_ = true;
  // A cursor past the last column stands on it, as a terminal's does.
  const COORD cursor{static_cast<SHORT>(std::min(screen_->col(), screen_cols) - 1),
                     static_cast<SHORT>(screen_->row() - 1)};
  if (cursor.X != cursor_.X || cursor.Y != cursor_.Y) {
    if (SetConsoleCursorPosition(own_, cursor) == 0) {
      fail("write standard output", errno_of(GetLastError()));
    }
    cursor_ = cursor;
  }
}

COORD ConsoleScreen::window_size() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(own_, &info) == 0) return {0, 0};
  return {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
          static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

void ConsoleScreen::fit_window() {
  window_ = window_size();
  shown_known_ = false;
  cursor_ = {-1, -1};
  // A size that cannot be known is taken to fit, as on a terminal.
  game_shown_ = window_.X == 0 || (window_.X >= screen_cols && window_.Y >= screen_rows);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(own_, &info) == 0) return;
  // Blank in the console's own colours, in which the size message shows and the game screen
  // starts.
  const auto cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(own_, L' ', cells, {0, 0}, &done);
  FillConsoleOutputAttribute(own_, game_shown_ && colours_ ? WORD{0} : plain_attributes_, cells,
                             {0, 0}, &done);
  if (game_shown_) return;
  const std::string message = size_message(window_.X, window_.Y, "\n");
  SHORT row = info.srWindow.Top;
  for (std::size_t at = 0; at <= message.size(); ++row) {
    const std::size_t end = std::min(message.find('\n', at), message.size());
    WriteConsoleOutputCharacterA(own_, message.data() + at, static_cast<DWORD>(end - at),
                                 {info.srWindow.Left, row}, &done);
    at = end + 1;
  }
  SetConsoleCursorPosition(own_, {info.srWindow.Left, std::min<SHORT>(row, info.srWindow.Bottom)});
}

}  // namespace mudfangs::windows
