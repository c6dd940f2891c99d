#include "console/ansi_encoder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mudfangs {
namespace {

class StringSink final : public ByteSink {
 public:
  void send(std::string_view bytes) override {
    sent += bytes;
    ++sends;
  }
  std::string sent;
  int sends = 0;
};

TEST(AnsiEncoder, WithoutColoursSendsNoColourOrBackgroundAtAll) {
  StringSink sink;
  AnsiEncoder encoder(sink, false);
  Screen screen;
  screen.set_listener(&encoder);
  encoder.start_game_screen();
  screen.set_color(12);
  screen.clear();
  screen.write("ab");
  screen.line_end();
  screen.set_color(2);
  screen.write("c");
  encoder.redraw(screen);  // replaces what was not sent yet
  encoder.flush(screen);
  EXPECT_EQ(sink.sent, "\x1b[1;24r\x1b[H\x1b[2Jab\r\nc");
}

TEST(AnsiEncoder, EverythingArrivesInOrderHoweverMuchIsBufferedBetweenFlushes) {
  StringSink sink;
  AnsiEncoder encoder(sink);
  Screen screen;
  screen.set_listener(&encoder);
  encoder.start_game_screen();
  std::string expected = "\x1b[0;40m\x1b[1;24r";
  // Far past what the buffer holds, with no flush in between, as piped input does.
  const std::string row(80, 'r');
  for (int i = 0; i < 300; ++i) {
    screen.move(12, 1);
    screen.write(row);
    expected += "\x1b[12;1H";
    if (i == 0) expected += "\x1b[37m";
    expected += row;
  }
  const std::string large(20000, 'L');  // larger than the whole buffer
  encoder.append_raw(large);
  expected += large;
  screen.move(3, 45);
  screen.write("end");
  expected += "\x1b[3;45Hend";
  encoder.flush(screen);
  EXPECT_GT(sink.sends, 2);
  EXPECT_TRUE(sink.sent == expected) << "the bytes differ from the expected order";
}

// Every length a row can hold, each byte in its place: a run that follows the last, one that
// starts the next row (a line feed, unless the last ended at the right margin), one placed
// anywhere and one in another colour.
TEST(AnsiEncoder, RunsOfEveryLengthArriveWholeAndInPlace) {
  for (int length = 1; length <= screen_cols; ++length) {
    SCOPED_TRACE(length);
    StringSink sink;
    AnsiEncoder encoder(sink);
    Screen screen;
    screen.set_listener(&encoder);
    encoder.start_game_screen();
    encoder.flush(screen);
    sink.sent.clear();
    std::string run;
    for (int i = 0; i < length; ++i) run += static_cast<char>('A' + i % 58);
    screen.move(5, 1);
    screen.write(run);
    screen.move(6, 1);
    screen.write("x");
    screen.write("yz");
    screen.set_color(12);
    screen.write("w");
    encoder.flush(screen);
    const std::string next_row = length < screen_cols ? "\r\n" : "\x1b[6;1H";
    std::string expected = "\x1b[5;1H\x1b[37m";
    expected += run;
    expected += next_row;
    expected += "xyz\x1b[91mw";
    EXPECT_EQ(sink.sent, expected);
  }
}

}  // namespace
}  // namespace mudfangs
