#include "console/screen_to_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/key_decoder.hpp"
#include "console/key_reader.hpp"
#include "support/stage.hpp"

namespace mudfangs {
namespace {

// The followed lines as one string: {c} before each run in colour c (hex), [typed] around an
// echoed answer, | for a line end and # for the empty line of a clear. The keys come one at a
// time, or in runs as a pipe's whole read hands them out.
class Recorder final : public LineSink, public Keyboard {
 public:
  explicit Recorder(std::string_view keys, bool in_runs = false) : bytes_(keys) {
    if (in_runs) hand_out_runs();
  }
  void on_run(std::uint8_t colour, std::string_view text, Run run) override {
    out += '{';
    out += "0123456789abcdef"[colour & 15];
    out += '}';
    if (run == Run::typed) out += '[';
    out += text;
    if (run == Run::typed) out += ']';
  }
  void on_break(Break kind) override { out += kind == Break::clear ? '#' : '|'; }
  Key next_key() override {
    to_lines.begin_reading();
    return keys_.next_key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
  }
  KeyRun next_keys() override {
    to_lines.begin_reading();
    return keys_.next_keys([this](char* buffer, std::size_t size) { return fill(buffer, size); });
  }
  ScreenToLines to_lines{*this};
  std::string out;

 private:
  std::size_t fill(char* buffer, std::size_t size) {
    const std::size_t count = std::min(size, bytes_.size() - at_);
    bytes_.copy(buffer, count, at_);
    at_ += count;
    return count;
  }
  std::string bytes_;
  std::size_t at_ = 0;
  KeyReader keys_;
};

TEST(ScreenToLines, KeepsEachRunsColourAndMarksClearsAndAnswers) {
  Recorder recorder(
      "ab\x7f"
      "c\r");
  test::ScriptedRandom random;
  Console console(recorder, random, &recorder.to_lines);
  recorder.to_lines.start(console.screen(), true);
  console.set_color(Colour::yellow);
  console.print_text("Gold ");
  console.set_color(Colour::light_red);
  console.print_line("and blood");
  console.move_cursor(5, 3);  // past blank rows: one empty line
  console.print_text("deep");
  console.clear_screen();
  console.set_color(Colour::white);
  const std::string answer = console.read_text("Which? ");
  recorder.to_lines.finish();
  EXPECT_EQ(answer, "ac");
  EXPECT_EQ(recorder.out, "{e}Gold {c}and blood||{c}  {c}deep|#{7}Which? {7}[ac]|");
}

// The echo is what the model showed of the answer: a tab as a blank, and a Backspace taking back
// the cell before it across a row break.
TEST(ScreenToLines, EchoesTheAnswerAsShownAcrossARowBreak) {
  const std::string keys = std::string(79, 'w') + "xy\x7f\x7f\x7f\tz\r";
  Recorder recorder(keys);
  test::ScriptedRandom random;
  Console console(recorder, random, &recorder.to_lines);
  recorder.to_lines.start(console.screen(), true);
  const std::string answer = console.read_text("> ");
  recorder.to_lines.finish();
  EXPECT_EQ(answer, std::string(78, 'w') + "\tz");
  EXPECT_EQ(recorder.out, "{7}> {7}[" + std::string(78, 'w') + " z]|");
}

// A terminal echoes the answer and its line end itself.
TEST(ScreenToLines, WithoutEchoLeavesTheAnswerToTheTerminal) {
  Recorder recorder("yes\r");
  test::ScriptedRandom random;
  Console console(recorder, random, &recorder.to_lines);
  recorder.to_lines.start(console.screen(), false);
  console.read_text("Go on? ");
  console.print_line("On.");
  recorder.to_lines.finish();
  EXPECT_EQ(recorder.out, "{7}Go on? {7}On.|");
}

// A printed line told in one step gives the lines a write and a line end give: on the row the
// output stands on, after blank rows, further along a row already begun, and the long ways (past
// the row, empty).
TEST(ScreenToLines, FollowsALineToldInOneStepAsItsRunAndLineEnd) {
  struct Case {
    const char* name;
    int row;
    int col;
    std::string text;
  };
  const std::vector<Case> cases{
      {"where the output stands", 2, 1, "Gold"},           {"after blank rows", 6, 1, "deep"},
      {"further along the row begun", 1, 12, "and blood"}, {"indented on a new row", 2, 4, "in"},
      {"past the row", 1, 75, "across the break"},         {"empty", 2, 1, ""},
  };
  for (const Case& line : cases) {
    Recorder split("");
    Recorder whole("");
    Screen split_screen;
    Screen whole_screen;
    split_screen.set_listener(&split.to_lines);
    whole_screen.set_listener(&whole.to_lines);
    split.to_lines.start(split_screen, true);
    whole.to_lines.start(whole_screen, true);
    for (Screen* screen : {&split_screen, &whole_screen}) {
      screen->write("Begun");
      screen->set_color(12);
      screen->move(line.row, line.col);
    }
    split_screen.write(line.text);
    split_screen.line_end();
    whole_screen.write_line(line.text);
    for (Screen* screen : {&split_screen, &whole_screen}) screen->write("next");
    split.to_lines.finish();
    whole.to_lines.finish();
    EXPECT_EQ(whole.out, split.out) << line.name;
  }
}

// Keys handed out in runs give the answers, the model and the followed lines that the same keys
// one at a time give, echoed or not: a whole line, edits, a tab, a row break, a line past the
// longest, an escape sequence inside a run, CR LF and an empty line.
TEST(ScreenToLines, KeysInRunsAnswerAsKeysOneAtATime) {
  const std::vector<std::string> inputs{
      "yes\r",
      std::string("ab\x7f") + "c\r",
      "a\tb\r",
      std::string(79, 'w') + "xyz\r",
      std::string(300, 'k') + "\n",
      "n\x1b[Ae\r\n",
      "\r\nk\n",
      "k\nx\n\nh\n",
  };
  for (const std::string& input : inputs) {
    for (const bool echo : {true, false}) {
      std::vector<std::string> outs;
      std::vector<std::string> answers;
      std::vector<std::pair<int, int>> cursors;
      for (const bool in_runs : {false, true}) {
        Recorder recorder(input, in_runs);
        test::ScriptedRandom random;
        Console console(recorder, random, &recorder.to_lines);
        recorder.to_lines.start(console.screen(), echo);
        console.print_line("Room");
        std::string answer;
        try {
          for (;;) answer += console.read_text("", PromptEnd::question_mark) + "|";
        } catch (const InputEnded&) {
        }
        recorder.to_lines.finish();
        outs.push_back(recorder.out);
        answers.push_back(answer);
        cursors.emplace_back(console.screen().row(), console.screen().col());
      }
      EXPECT_EQ(outs[1], outs[0]) << input << " echo " << echo;
      EXPECT_EQ(answers[1], answers[0]) << input;
      EXPECT_EQ(cursors[1], cursors[0]) << input;
    }
  }
}

}  // namespace
}  // namespace mudfangs
