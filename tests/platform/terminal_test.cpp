/*
 * Checks the terminal mode from several sides: keys decoded from bytes, escape sequences sent for
 * changes of the screen model, failures of read and write, and the line modes handed back at the
 * end. In the output tests the display listens to a Screen, and the bytes are read back after
 * finish. The mode tests need a pseudoterminal, since a pipe has no modes to save. The last test
 * checks the wrapped text about a window that is too small.
 */
#include "platform/terminal.hpp"

#include "platform/size_message.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "support/stage.hpp"

namespace mudfangs {
namespace {

using test::describe;

// The terminal driven through pipes: keys in, escape sequences out.
class TerminalThroughPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(in_), 0);
    ASSERT_EQ(pipe(out_), 0);
    // Lets written() stop when the pipe is empty instead of waiting for bytes that will not come.
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    // A test that closes an end early sets it to -1; closing that merely fails, while closing the
    // old number again could hit a descriptor opened since.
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
  terminal.start(screen);
  // The arrow sequences, the control byte 01 and the bytes 80 and ff vanish, \r\n counts as one
  // Enter and \r\r as two. The string is split after \xff because the f that follows would
  // otherwise be read as part of the hex escape.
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
  terminal.start(screen);
  type(
      "a\x04"
      "b\n");
  EXPECT_EQ(describe(terminal.next_key()), "a");
  EXPECT_EQ(describe(terminal.next_key()), "<end>");
  // The b typed after Ctrl-D never comes out: once ended, the input stays ended.
  EXPECT_EQ(describe(terminal.next_key()), "<end>");
  terminal.finish();
}

TEST_F(TerminalThroughPipes, MirrorsTheModelSettingColoursOnlyWhenTheyChange) {
  Terminal terminal(in_[0], out_[1]);
  Screen screen;
  screen.set_listener(&terminal.display());
  terminal.start(screen);
  // Model colour 12 goes out as 91 and 2 as 32; d needs a new sequence while b and c keep the one
  // in force.
  screen.set_color(12);
  screen.clear();
  screen.write("ab");
  screen.line_end();
  screen.write("c");
  screen.set_color(2);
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
  terminal.start(screen);
  // Neither this colour nor the word appears in the expected bytes, as output is held back and the
  // clear discards what was not yet sent.
  screen.set_color(5);
  screen.write("taunt");
  screen.clear();
  screen.set_color(1);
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
  terminal.start(screen);
  // Row 24 is the last row of the scrolling region, so the \r\n sent there makes the terminal
  // itself scroll.
  screen.move(24, 1);
  screen.write("x");
  screen.line_end();
  terminal.finish();
  const std::string bytes = written();
  EXPECT_NE(bytes.find("\x1b[24;1H\x1b[37mx\r\n"), std::string::npos) << bytes;
}

// A read or write that fails for good ends the game as a failure, not as the end of input.
struct Failing {
  const char* name;
  bool output;  // the output fails, rather than the input
  int error;
};

void PrintTo(const Failing& failing, std::ostream* out) {
  *out << failing.name;
}

class FailingDescriptor : public TerminalThroughPipes,
                          public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingDescriptor, ThrowsTheFirstFailureAndKeepsIt) {
  const Failing& failing = GetParam();
  int fd = -1;
  // Each error comes from a real descriptor: a pipe without a reader gives EPIPE, /dev/full
  // refuses writes with ENOSPC, reading a directory gives EISDIR and a closed number EBADF.
  if (failing.error == EPIPE) {
    std::signal(SIGPIPE, SIG_IGN);  // as main does before either mode starts
    close(out_[0]);
    out_[0] = -1;
    fd = out_[1];
  } else if (failing.error == ENOSPC) {
    fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  } else if (failing.error == EISDIR) {
    fd = open("/", O_RDONLY | O_CLOEXEC);
  } else {
    fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(fd);  // a descriptor that is no longer open
  }
  Terminal terminal(failing.output ? in_[0] : fd, failing.output ? fd : out_[1]);
  Screen screen;
  screen.set_listener(&terminal.display());
  // A key waits in the good pipe, so if a failed write went unnoticed next_key would return and
  // the test fail, rather than hang.
  type("a\n");
  bool thrown = false;
  try {
    terminal.start(screen);
    screen.write("the title");
    terminal.next_key();
  } catch (const IoFailure& failure) {
    thrown = true;
    EXPECT_EQ(failure.error, failing.error);
  }
  EXPECT_TRUE(thrown);
  terminal.finish();  // nothing thrown out of the hand-back
  ASSERT_TRUE(terminal.failure());
  EXPECT_EQ(terminal.failure()->error, failing.error);
  EXPECT_STREQ(terminal.failure()->what,
               failing.output ? "write standard output" : "read standard input");
  // TearDown closes out_[1], and the EBADF number is closed already.
  if (fd != out_[1] && failing.error != EBADF) close(fd);
}

INSTANTIATE_TEST_SUITE_P(Errors, FailingDescriptor,
                         ::testing::Values(Failing{"output_a_closed_pipe", true, EPIPE},
                                           Failing{"output_a_full_device", true, ENOSPC},
                                           Failing{"input_a_directory", false, EISDIR},
                                           Failing{"input_not_open", false, EBADF}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The modes handed back at the end, for the modes the terminal had at the start.
termios modes_after_a_game(const termios& before) {
  int master = -1;
  int slave = -1;
  int in[2] = {-1, -1};
  termios after{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || pipe(in) != 0) return after;
  tcsetattr(slave, TCSANOW, &before);
  {
    // Input is a pipe here, so the modes saved and restored are those of the output descriptor.
    Terminal terminal(in[0], slave);
    Screen screen;
    terminal.start(screen);
    termios raw{};
    tcgetattr(slave, &raw);
    // Without this, a Terminal that never touched the modes would pass the test that expects them
    // back unchanged.
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO));
    terminal.finish();
  }
  tcgetattr(slave, &after);
  for (int fd : {master, slave, in[0], in[1]}) close(fd);
  return after;
}

termios line_mode() {
  termios modes{};
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) tcgetattr(slave, &modes);
  close(master);
  close(slave);
  modes.c_cc[VINTR] = 0x07;  // the user's own Ctrl-G for Ctrl-C
  modes.c_cc[VERASE] = 0x08;
  return modes;
}

TEST(TerminalModes, TheTerminalsOwnLineModeComesBackAsItWas) {
  termios own = line_mode();
  // These odd settings tell a true hand-back from a rebuilt default mode.
  own.c_lflag &= ~static_cast<tcflag_t>(ECHOE);  // odd, but the user's
  own.c_iflag |= IXOFF;
  const termios after = modes_after_a_game(own);
  EXPECT_EQ(after.c_lflag, own.c_lflag);
  EXPECT_EQ(after.c_iflag, own.c_iflag);
  EXPECT_EQ(after.c_oflag, own.c_oflag);
  EXPECT_EQ(after.c_cc[VINTR], 0x07);
}

// Modes that look raw at the start are another program's (a copy of the game playing, one killed
// with SIGKILL): what comes back is a sane line mode with the terminal's special characters.
TEST(TerminalModes, RawModesFoundAtTheStartGiveWayToASaneLineMode) {
  const termios sane = line_mode();
  termios raw = sane;
  // cfmakeraw switches off ICANON, ECHO, ISIG, IEXTEN, ICRNL, BRKINT and OPOST, so finding them on
  // afterwards proves the raw modes were not simply handed back.
  cfmakeraw(&raw);
  raw.c_cc[VINTR] = 0x07;
  raw.c_cc[VERASE] = 0x08;
  const termios after = modes_after_a_game(raw);
  for (tcflag_t flag : {ICANON, ECHO, ECHOE, ECHOK, ISIG, IEXTEN}) {
    EXPECT_TRUE(after.c_lflag & flag) << flag;
  }
  EXPECT_TRUE((after.c_iflag & ICRNL) && (after.c_iflag & BRKINT));
  EXPECT_FALSE(after.c_iflag & (IGNCR | INLCR | ISTRIP));
  EXPECT_TRUE((after.c_oflag & OPOST) && (after.c_oflag & ONLCR));
  EXPECT_EQ(after.c_cc[VINTR], 0x07);
  EXPECT_EQ(after.c_cc[VERASE], 0x08);
}

struct Wrap {
  int cols;
  int rows;
  std::vector<std::string> lines;
};

TEST(SizeMessage, FitsTheWindowBrokenBetweenWords) {
  // In 30 columns "The game needs at least 80" takes 26, and "columns" would make it 34, so that
  // word moves down. In 4 columns a word longer than the line is cut, as needs into need and s.
  // The number of rows does not limit the text: 8 by 3 gets 13 lines.
  const Wrap cases[] = {
      {80,
       24,
       {"The game needs at least 80 columns by 25 rows; this window has 80 by 24.",
        "Please make it larger."}},
      {999,
       999,
       {"The game needs at least 80 columns by 25 rows; this window has 999 by 999.",
        "Please make it larger."}},
      {30,
       10,
       {"The game needs at least 80", "columns by 25 rows; this", "window has 30 by 10.",
        "Please make it larger."}},
      {8,
       3,
       {"The game", "needs at", "least 80", "columns", "by 25", "rows;", "this", "window",
        "has 8 by", "3.", "Please", "make it", "larger."}},
      {4, 2, {"The",  "game", "need", "s at", "leas", "t 80", "colu", "mns",
              "by",   "25",   "rows", ";",    "this", "wind", "ow",   "has",
              "4 by", "2.",   "Plea", "se",   "make", "it",   "larg", "er."}},
  };
  for (const Wrap& wrap : cases) {
    std::string expected;
    for (const std::string& line : wrap.lines) {
      // Tests the table itself, so a mistyped expected line wider than its window is caught.
      EXPECT_LE(static_cast<int>(line.size()), wrap.cols) << line;
      expected += (expected.empty() ? "" : "\r\n") + line;
    }
    EXPECT_EQ(size_message(wrap.cols, wrap.rows, "\r\n"), expected)
        << wrap.cols << "x" << wrap.rows;
  }
}

}  // namespace
}  // namespace mudfangs
