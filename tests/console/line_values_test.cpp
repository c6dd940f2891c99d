/*
 * Checks how a typed line becomes a text or a number and how a number is written out. Two tables
 * pair each line with its value, or with nothing where the line is refused. The number format is
 * checked call by call, with its spaces.
 */
#include "console/line_values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mudfangs {
namespace {

struct TextCase {
  const char* line;
  std::optional<std::string> value;  // nothing: refused with "Redo from start"
};

// Blanks around a text are dropped, those within quotes are kept. A quote counts only at the start
// of the text: there it protects commas, may stay open to the end of the line, and once closed
// allows only spaces after it. An unquoted comma refuses the line, even at its end.
TEST(ParseText, FollowsTheLineRules) {
  const TextCase cases[] = {
      {"n", "n"},
      {"  n  ", "n"},
      {"\tn", "n"},
      {"N", "N"},
      {"", ""},
      {"   ", ""},
      {"north wing", "north wing"},
      {"n,e", std::nullopt},
      {",", std::nullopt},
      {"n, ", std::nullopt},
      {"\"n,e\"", "n,e"},
      {"  \" spaced , out \"  ", " spaced , out "},
      {"\"open to the end", "open to the end"},
      {"\"closed\" trailing", std::nullopt},
      {"\"closed\",", std::nullopt},
      {"\"\"", ""},
      {"a\"b", "a\"b"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(parse_text(c.line), c.value) << "line: " << c.line;
}

struct NumberCase {
  const char* line;
  std::optional<float> value;
};

// An empty line is 0, not a refusal. A value too large for a float, such as 1e39, is refused,
// while one too small becomes 0; zero digits with a huge exponent, as in 0e999, are still 0.
TEST(ParseNumber, FollowsTheLineRules) {
  const NumberCase cases[] = {
      {"3", 3.0F},
      {"  3  ", 3.0F},
      {"\t3", 3.0F},
      {"", 0.0F},
      {"   ", 0.0F},
      {"2.5", 2.5F},
      {"1.5", 1.5F},
      {"-5", -5.0F},
      {"+4", 4.0F},
      {".5", 0.5F},
      {"5.", 5.0F},
      {"1e2", 100.0F},
      {"1E-1", 0.1F},
      {"abc", std::nullopt},
      {"1x", std::nullopt},
      {"1,2", std::nullopt},
      {"1 2", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"\"3\"", std::nullopt},
      {"1e39", std::nullopt},
      {"-1e39", std::nullopt},
      {"1e999", std::nullopt},
      {"0.00001e-999", 0.0F},
      {"-1e-999", -0.0F},
      {"1e-40", 1e-40F},
      {"0e999", 0.0F},
      {"100e-2", 1.0F},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(parse_number(c.line), c.value) << "line: " << c.line;
}

TEST(FormatNumber, SignDigitsAndOneSpace) {
  EXPECT_EQ(format_number(30), " 30 ");
  EXPECT_EQ(format_number(0), " 0 ");
  EXPECT_EQ(format_number(-5), "-5 ");
  EXPECT_EQ(format_number(-3), "-3 ");
  EXPECT_EQ(format_number(1234567), " 1234567 ");
  EXPECT_EQ(format_number(-987654321012345), "-987654321012345 ");  // past 32 bits
  // Never shown by the game, but written as seven significant digits would be.
  EXPECT_EQ(format_number(2.5), " 2.5 ");
  EXPECT_EQ(format_number(-1.0 / 3), "-0.3333333 ");
  EXPECT_EQ(format_number(1e20), " 1e+20 ");
  // Whole as well, but with 16 digits it gets an exponent, unlike the 15 digits above.
  EXPECT_EQ(format_number(1e15), " 1e+15 ");
  EXPECT_EQ(format_number(123456789.5), " 1.234568e+08 ");
  EXPECT_EQ(format_number(0.000123), " 0.000123 ");
  EXPECT_EQ(format_number(0.0000123), " 1.23e-05 ");
  // Rounding to seven digits carries over to 10000000, which has eight and so gets an exponent.
  EXPECT_EQ(format_number(9999999.5), " 1e+07 ");
  EXPECT_EQ(format_number(1e300 * 1e10), " inf ");
  EXPECT_EQ(format_number(-1e-300), "-1e-300 ");
  EXPECT_EQ(format_number(5e-324), " 4.940656e-324 ");
}

}  // namespace
}  // namespace mudfangs
