#include "console/ansi_encoder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mudfangs {
namespace {

class StringSink final : public ByteSink {
 public:
  void send(std::string_view bytes) override { sent += bytes; }
  std::string sent;
};

TEST(AnsiEncoder, WithoutColoursSendsNoColourOrBackgroundAtAll) {
  StringSink sink;
  AnsiEncoder encoder(sink, false);
  Screen screen;
  screen.set_listener(&encoder);
  encoder.start_game_screen();
  screen.set_colour(12);
  screen.clear();
  screen.write("ab");
  screen.line_end();
  screen.set_colour(2);
  screen.write("c");
  encoder.redraw(screen);  // replaces what was not sent yet
  encoder.flush(screen);
  EXPECT_EQ(sink.sent, "\x1b[1;24r\x1b[H\x1b[2Jab\r\nc");
}

}  // namespace
}  // namespace mudfangs
