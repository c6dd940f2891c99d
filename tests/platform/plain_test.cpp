/*
 * Plays console calls through the plain line output, with pipes for input and output, and compares
 * the exact bytes written. play_plain fills and closes the input, runs the case's calls until they
 * return or the input ends, finishes the stream and only then collects what came out. The table
 * cases share that path; the last test builds its own pipes to make writing fail.
 */
#include "platform/plain.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

#include "console/console.hpp"
#include "support/stage.hpp"

namespace mudfangs {
namespace {

struct PlainCase {
  const char* name;
  std::string input;  // piped in, then the input ends
  std::function<void(Console&)> play;
  std::string written;
};

void PrintTo(const PlainCase& plain_case, std::ostream* out) {
  *out << plain_case.name;
}

// The console on the plain stream, its input and output on pipes.
std::string play_plain(const std::string& input, const std::function<void(Console&)>& play) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  if (pipe(in) != 0 || pipe(out) != 0) return "no pipes";
  // The write end stays open while the output is collected below, so a blocking read would hang
  // once the pipe is empty.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  [[maybe_unused]] const ssize_t typed = write(in[1], input.data(), input.size());
  close(in[1]);
  std::string written;
  {
    PlainLines plain(in[0], out[1]);
    test::ScriptedRandom random;
    Console console(plain, random, &plain.display());
    plain.start(console.screen());
    try {
      play(console);
    } catch (const InputEnded&) {
    }
    // Runs after an early end of input too, so a line left open is still closed with a newline.
    plain.finish();
  }
  char buffer[1 << 16];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    written.append(buffer, static_cast<std::size_t>(n));
  }
  for (int fd : {in[0], out[0], out[1]}) close(fd);
  return written;
}

class PlainStream : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainStream, WritesTheModelAsLines) {
  EXPECT_EQ(play_plain(GetParam().input, GetParam().play), GetParam().written);
}

const std::string long_line(100, 'w');

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainStream,
    ::testing::Values(
        PlainCase{"a_clear_is_one_empty_line_but_not_at_the_start", "",
                  [](Console& c) {
                    c.clear_screen();
                    c.set_color(Colour::light_red);
                    c.print_line("one");
                    // The line is already ended, so this clear adds one newline; the clear after
                    // "two" adds two, one to end the line and one for the gap.
                    c.clear_screen();
                    c.print_text("two");
                    c.clear_screen();
                    c.print_line("three");
                  },
                  "one\n\ntwo\n\nthree\n"},
        PlainCase{"lines_wider_than_the_screen_are_not_wrapped", "",
                  [](Console& c) {
                    c.print_line(long_line);
                    c.print_line(std::string(80, 'x'));  // the model's empty row after it
                    c.print_line("");
                  },
                  long_line + "\n" + std::string(80, 'x') + "\n\n"},
        PlainCase{"rows_skipped_by_a_move_are_one_empty_line", "",
                  [](Console& c) {
                    c.print_line("story");
                    // The cursor jumps from row 2 to row 21, yet the gap comes out as a single
                    // empty line.
                    c.move_cursor(21, 1);
                    c.print_line("begins");
                    c.move_cursor(22, 1);  // the next row: no gap
                    c.print_text("end");
                    // The word "end" leaves the cursor in column 4, so moving to 6 becomes two
                    // blanks.
                    c.move_cursor(22, 6);
                    c.print_text("!");
                  },
                  "story\n\nbegins\nend  !\n"},
        PlainCase{"a_piped_line_is_echoed_after_its_prompt_as_edited", "ab\x7f\tc,\nok\n",
                  [](Console& c) { c.read_text("Which", PromptEnd::question_mark); },
                  "Which? a c,\nRedo from start\nWhich? ok\n"},
        PlainCase{"an_input_ending_inside_a_line_ends_it", "x\nhalf",
                  [](Console& c) {
                    // This takes x; the second pause takes half, which has no newline, and echoes
                    // it as a whole line.
                    c.pause("Press Enter");
                    c.pause("Press Enter");
                  },
                  "Press Enterx\nPress Enterhalf\n"},
        PlainCase{"echo_after_scrolling_and_wrapping", long_line + "\n",
                  [](Console& c) {
                    for (int i = 0; i < 30; ++i) c.print_line("row");
                    // The 70 dashes, the two characters of the prompt and 100 typed letters make
                    // 172 columns, which come out as one line.
                    c.print_text(std::string(70, '-'));
                    c.read_text("", PromptEnd::question_mark);
                    c.print_line("after");
                  },
                  [] {
                    std::string rows;
                    for (int i = 0; i < 30; ++i) rows += "row\n";
                    return rows + std::string(70, '-') + "? " + long_line + "\nafter\n";
                  }()}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PlainStream, AFailedWriteEndsTheInputAndIsReported) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  ASSERT_TRUE(pipe(in) == 0 && pipe(out) == 0);
  // Lines are waiting and the input stays open, so the InputEnded below has to come from the
  // failed write.
  const std::string lines = "1\n2\n3\n";
  ASSERT_EQ(write(in[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  close(out[0]);                  // nobody reads what the game writes
  // Writing to a pipe without a reader raises SIGPIPE, which by default kills the process; once
  // ignored, the write fails with EPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);  // as main does before either mode starts
  PlainLines plain(in[0], out[1]);
  test::ScriptedRandom random;
  Console console(plain, random, &plain.display());
  plain.start(console.screen());
  EXPECT_THROW(console.read_text("first", PromptEnd::question_mark), InputEnded);
  ASSERT_TRUE(plain.failure());
  EXPECT_STREQ(plain.failure()->what, "write standard output");
  EXPECT_EQ(plain.failure()->error, EPIPE);
  for (int fd : {in[0], in[1], out[1]}) close(fd);
}

}  // namespace
}  // namespace mudfangs
