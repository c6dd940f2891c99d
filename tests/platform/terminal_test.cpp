#include "platform/terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/bench.hpp"

namespace mudfangs {
namespace {

using testing::describe;

// The terminal driven through pipes: keys in, escape sequences out.
class TerminalThroughPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(in_), 0);
    ASSERT_EQ(pipe(out_), 0);
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    for (int fd : {in_[0], in_[1], out_[0], out_[1]}) close(fd);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(in_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string written() {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(out_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    return bytes;
  }
  int in_[2]{};
  int out_[2]{};
};

TEST_F(TerminalThroughPipes, DecodesKeysAndDropsEscapeSequencesAndControls) {
  Terminal terminal(in_[0], out_[1]);
  Screen screen;
  ASSERT_TRUE(terminal.start(screen));
  type(
      "ab\x1b[Dc\x1bOA\r\nd\x7f\te\n\x01\x80\xff"
      "f\r\rg\x1b[1;5C\n");
  close(in_[1]);
  in_[1] = -1;
  std::string keys;
  for (Key key = terminal.next_key(); key.kind != Key::Kind::end_of_input;
       key = terminal.next_key()) {
    keys += describe(key);
  }
  EXPECT_EQ(keys, "abc<enter>d<bs>\te<enter>f<enter><enter>g<enter>");
  EXPECT_EQ(describe(terminal.next_key()), "<end>");
  terminal.finish();
}

TEST_F(TerminalThroughPipes, CtrlDEndsTheInput) {
  Terminal terminal(in_[0], out_[1]);
  Screen screen;
  ASSERT_TRUE(terminal.start(screen));
  type(
      "a\x04"
      "b\n");
  EXPECT_EQ(describe(terminal.next_key()), "a");
  EXPECT_EQ(describe(terminal.next_key()), "<end>");
  EXPECT_EQ(describe(terminal.next_key()), "<end>");
  terminal.finish();
}

TEST_F(TerminalThroughPipes, MirrorsTheModelSettingColoursOnlyWhenTheyChange) {
  Terminal terminal(in_[0], out_[1]);
  Screen screen;
  screen.set_listener(&terminal.display());
  ASSERT_TRUE(terminal.start(screen));
  screen.set_colour(12);
  screen.clear();
  screen.write("ab");
  screen.line_end();
  screen.write("c");
  screen.set_colour(2);
  screen.write("d");
  terminal.finish();
  terminal.finish();  // a second finish writes nothing more
  const std::string bytes = written();
  EXPECT_EQ(bytes,
            "\x1b[0;40m\x1b[1;24r"  // black background, rows 1 to 24 scroll
            "\x1b[H\x1b[2J"
            "\x1b[91mab\r\nc\x1b[32md"
            "\x1b[0m\x1b[r\x1b[?25h\x1b[3;1H");  // restored, the cursor below the last row used
}

TEST_F(TerminalThroughPipes, WhatAClearWipesBeforeAnyReadIsNeverSent) {
  Terminal terminal(in_[0], out_[1]);
  Screen screen;
  screen.set_listener(&terminal.display());
  ASSERT_TRUE(terminal.start(screen));
  screen.set_colour(5);
  screen.write("taunt");
  screen.clear();
  screen.set_colour(1);
  screen.write("q");
  terminal.finish();
  EXPECT_EQ(written(),
            "\x1b[0;40m\x1b[1;24r\x1b[H\x1b[2J\x1b[34mq"
            "\x1b[0m\x1b[r\x1b[?25h\x1b[2;1H");
}

TEST_F(TerminalThroughPipes, ScrollsWithALineFeedAtTheBottomOfTheRegion) {
  Terminal terminal(in_[0], out_[1]);
  Screen screen;
  screen.set_listener(&terminal.display());
  ASSERT_TRUE(terminal.start(screen));
  screen.move(24, 1);
  screen.write("x");
  screen.line_end();
  terminal.finish();
  const std::string bytes = written();
  EXPECT_NE(bytes.find("\x1b[24;1H\x1b[37mx\r\n"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace mudfangs
