/*
 * Checks the text written for whole numbers against literal strings, and the search that must find
 * a number standing whole between two given pieces of text.
 */
#include "console/whole_text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace mudfangs {
namespace {

TEST(WholeText, WritesTheDigitsWithAMinusBeforeANegativeNumber) {
  struct Case {
    long long value;
    std::string_view text;
  };
  // The limits are the hard rows: LLONG_MIN has a magnitude one greater than LLONG_MAX, so
  // negating it in its own type would overflow.
  for (const Case& c :
       {Case{0, "0"}, Case{7, "7"}, Case{300, "300"}, Case{-5, "-5"}, Case{INT_MIN, "-2147483648"},
        Case{LLONG_MIN, "-9223372036854775808"}, Case{LLONG_MAX, "9223372036854775807"}}) {
    EXPECT_EQ(WholeText(c.value).view(), c.text) << c.value;
  }
}

TEST(WholeText, StatesNumberFindsTheNumberOnlyWholeBetweenItsWords) {
  EXPECT_TRUE(states_number("restores up to 50 hp (Max: 5)", "(Max: ", 5, ")"));
  EXPECT_TRUE(states_number("a + 1 and + 10 hp", "+ ", 10, " hp")) << "a later match counts";
  EXPECT_FALSE(states_number("attack + 13", "attack + ", 1)) << "a longer number is another";
  EXPECT_FALSE(states_number("+ 50 hp", "+ ", 5, " hp"));
  EXPECT_FALSE(states_number("", "+ ", 0));
}

}  // namespace
}  // namespace mudfangs
