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
}

}  // namespace
}  // namespace mudfangs
