#pragma once

#include <array>
#include <string_view>

namespace mudfangs {

// One row of the level table, shared by the stats screen, the rewards and every heal.
struct Level {
  int level;
  int experience;  // reached at this much experience
  int max_hp;
  std::string_view stats_opening;  // the stats screen's first words
  std::string_view hp_ending;      // closes the stats screen's hit-point line
  std::string_view reached_line;   // printed when a won battle brings the hero here
};

inline constexpr int highest_level = 6;

inline constexpr std::array<Level, highest_level> level_table{{
    {1, 0, 30, "You are on level 1 with", "/30", ""},
    {2, 40, 55, "You are on level 2 with", "/55", "You've reached level 2! max HP = 55"},
    {3, 100, 90, "You are on level 3 with", "/90", "You've reached level 3! max HP = 90"},
    {4, 225, 140, "You are on level 4 with", "/140", "You've reached level 4! max HP = 140"},
    {5, 475, 200, "You are on level 5 with", "/200", "You've reached level 5! max HP = 200"},
    {6, 600, 300, "You are on level 6 with", "/300", "You've reached level 6! max HP = 300"},
}};

// The row of a level; a level outside 1 to 6 reads as the nearest one, so no caller can index
// past the table.
constexpr const Level& level_row(int level) {
  if (level < 1) return level_table.front();
  if (level > highest_level) return level_table.back();
  return level_table[static_cast<std::size_t>(level - 1)];
}

}  // namespace mudfangs
