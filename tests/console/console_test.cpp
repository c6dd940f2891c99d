/*
 * Exercises the console's reading, printing and random numbers. The reading tests type lines into
 * a Stage and check both the value handed back and the screen, since the echo shows the line as
 * typed while the value has been parsed. A refused line prints "Redo from start" and the prompt
 * comes again until a line is accepted. The random tests go from the conversion of 32 bits to a
 * unit value, through whole draws in a range, to seeds that replay.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/stage.hpp"

namespace mudfangs {
namespace {

using test::Stage;

TEST(ReadText, EmptyPromptWithQuestionMarkShowsOnlyTheMark) {
  Stage stage({"  n  "});
  stage.console.set_color(Colour::bright_white);
  EXPECT_EQ(stage.console.read_text("", PromptEnd::question_mark), "n");
  // The typed spaces are echoed, which puts the n in column 5, but the returned text is trimmed.
  EXPECT_TRUE(stage.shows(1, {"?   n", ""}));
  EXPECT_EQ(stage.colour(1, 1), Colour::bright_white);
  EXPECT_EQ(stage.colour(1, 5), Colour::bright_white);  // the echo is in the colour in force
  EXPECT_EQ(stage.cursor(), std::make_pair(2, 1));
}

TEST(ReadText, RefusedLineGetsRedoFromStartAndThePromptAgain) {
  // An unquoted comma is refused; inside quotes it belongs to the text, and the quotes are left
  // out of the value.
  Stage stage({"n,e", "\"n,e\""});
  EXPECT_EQ(stage.console.read_text("", PromptEnd::question_mark), "n,e");
  EXPECT_TRUE(stage.shows(1, {"? n,e", "Redo from start", "? \"n,e\""}));
}

TEST(ReadNumber, RefusesUntilANumberComes) {
  Stage stage({"abc", "1x", " 3 "});
  stage.console.set_color(Colour::green);
  EXPECT_EQ(stage.console.read_number("Which do you choose"), 3.0F);
  EXPECT_TRUE(
      stage.shows(1, {"Which do you choose? abc", "Redo from start", "Which do you choose? 1x",
                      "Redo from start", "Which do you choose?  3"}));
  EXPECT_EQ(stage.colour(2, 1), Colour::green);
}

TEST(Pause, IsColourSevenWithoutQuestionMarkAndRefusesACommaToo) {
  Stage stage({"a,b", "anything"});
  stage.console.set_color(Colour::light_red);
  stage.console.pause("Press Enter.");
  EXPECT_TRUE(stage.shows(1, {"Press Enter.a,b", "Redo from start", "Press Enter.anything"}));
  EXPECT_EQ(stage.colour(1, 1), Colour::white);
  // Pause leaves its white in force; the light red set before it is not restored.
  EXPECT_EQ(stage.screen().colour(), colour_index(Colour::white));
}

TEST(ReadText, BackspaceRemovesTheLastCharacterAcrossAWrappedRow) {
  // 79 characters after "? " wrap onto row 2; three Backspaces bring the echo back to row 1.
  Stage stage({std::string(79, 'x') + "\b\b\b"});
  EXPECT_EQ(stage.console.read_text("", PromptEnd::question_mark), std::string(76, 'x'));
  EXPECT_EQ(stage.row(1), "? " + std::string(76, 'x'));
  EXPECT_EQ(stage.row(2), "");
  EXPECT_EQ(stage.cursor(), std::make_pair(2, 1));
}

TEST(ReadText, BackspaceOnAnEmptyLineDoesNothing) {
  Stage stage({"\b\bn"});
  EXPECT_EQ(stage.console.read_text("", PromptEnd::question_mark), "n");
  EXPECT_EQ(stage.row(1), "? n");
}

// What goes past the limit is dropped without a refusal, here 745 of the k's and the tail.
TEST(ReadText, KeepsTheFirst255CharactersOfALongLine) {
  Stage stage({std::string(1000, 'k') + "tail"});
  EXPECT_EQ(stage.console.read_text(""), std::string(255, 'k'));
}

TEST(ReadText, EndOfInputRaisesInputEnded) {
  Stage stage;
  EXPECT_THROW(stage.console.read_text("", PromptEnd::question_mark), InputEnded);
}

// A number brings a trailing space and, where there is no minus, a leading one; hence "for 7 hit"
// but "have-3 hit", from texts with no spaces of their own.
TEST(PrintNumber, NumbersInsideALine) {
  Stage stage;
  stage.console.print_text("You hit the PUDGIE for");
  stage.console.print_number(7);
  stage.console.print_line("hit points!");
  stage.console.print_text("You now have");
  stage.console.print_number(-3);
  stage.console.print_line("hit points left");
  EXPECT_TRUE(
      stage.shows(1, {"You hit the PUDGIE for 7 hit points!", "You now have-3 hit points left"}));
}

// The top value is 1 less 2 to the power -24, the largest float below 1. Dividing all 32 bits by 2
// to the power 32 would round to 1.0F in single precision, and a draw could then step past its
// range.
TEST(Random, UnitFromBitsStaysBelowOneAtTheExtreme) {
  EXPECT_EQ(unit_from_bits(0), 0.0);
  const double top = unit_from_bits(std::numeric_limits<std::uint32_t>::max());
  EXPECT_LT(top, 1.0);
  EXPECT_LT(static_cast<float>(top), 1.0F);  // exact in single precision too
  EXPECT_EQ(top, 1.0 - 1.0 / 16777216.0);
}

TEST(Random, WholeDrawsCoverTheRangeEvenAtTheExtremes) {
  test::ScriptedRandom random;
  const double top = unit_from_bits(std::numeric_limits<std::uint32_t>::max());
  random.add({0.0, top, 0.0, top, 0.5});
  Stage stage;
  // This console takes its draws from the local random; the stage only lends its keyboard.
  Console console(stage.keyboard, random);
  EXPECT_EQ(console.random_whole(5, 9), 5);
  EXPECT_EQ(console.random_whole(5, 9), 9);
  EXPECT_EQ(console.random_whole(1, 8), 1);
  EXPECT_EQ(console.random_whole(1, 8), 8);
  // Half of the six values from 0 to 5 is 3. In the same way the highest unit value times five
  // stays below 5, so 5 to 9 never gives 10.
  EXPECT_EQ(console.random_whole(0, 5), 3);
}

TEST(Random, AFixedSeedReplaysItsDrawsAtEveryReseed) {
  const auto draws = [](ClockRandom& random) {
    std::vector<double> values(5);
    for (double& value : values) value = random.random_unit();
    return values;
  };
  // Each new game from the title reseeds.
  ClockRandom seeded(1234);
  seeded.seed_random();
  const std::vector<double> first = draws(seeded);
  // Without a restart here the next five draws would carry on the sequence instead of repeating
  // it.
  seeded.seed_random();
  EXPECT_EQ(draws(seeded), first);

  ClockRandom again(1234);
  again.seed_random();
  EXPECT_EQ(draws(again), first);
  ClockRandom other(1235);
  other.seed_random();
  EXPECT_NE(draws(other), first);
}

TEST(Random, ASeedGivesTheSameDrawsEverywhere) {
  // The standard Mersenne Twister's first outputs for this seed; a shared seed and the browser
  // edition depend on them never changing.
  ClockRandom random(std::uint32_t{0});
  random.seed_random();
  EXPECT_EQ(random.random_unit(), unit_from_bits(2357136044u));
  EXPECT_EQ(random.random_unit(), unit_from_bits(2546248239u));
  ClockRandom top(4294967295u);
  top.seed_random();
  const double value = top.random_unit();
  EXPECT_GE(value, 0.0);
  EXPECT_LT(value, 1.0);
}

}  // namespace
}  // namespace mudfangs
