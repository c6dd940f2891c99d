#pragma once

#include <string>
#include <string_view>

namespace mudfangs {

// What the game says on a window smaller than its screen: lines of at most cols characters,
// broken between words (inside a word only when one alone is wider), joined by line_end, as
// every system's full screen shows it.
std::string size_message(int cols, int rows, std::string_view line_end);

}  // namespace mudfangs
