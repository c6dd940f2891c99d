/*
 * Describes each opponent as one compile-time record that holds both the numbers of its battle and
 * the texts shown in it, so the differences between opponents are kept as data. The rows of
 * monster_kinds are picked by a draw counted from 1, while draconis stands outside the table those
 * draws count through. Weapon bonuses follow the order of `weapons`, because weapon_bonus pairs
 * the two arrays by index. Some texts repeat a number of their own record, so the two must be
 * changed together.
 */
#pragma once

#include <array>
#include <string_view>

#include "state/equipment.hpp"

namespace mudfangs {

// How an opponent's battle question ends: same_row leaves it without a line end, so the "? "
// closes its 80-column row; own_line ends it with "." and a line end, the "? " starting the next.
enum class QuestionForm { same_row, own_line };

// What the weapons add and the armour takes off against most opponents: the numbers the
// inventory lists.
inline constexpr WeaponBonuses listed_bonuses{2, 5, 10, 13};
// Used for every opponent here but the DEMON, whose record has 3: its blows of 5 to 19 become 2 to
// 16 against the armour, where 5 would push the lowest down to the floor of 1.
inline constexpr int listed_armour_reduction = 5;

// Every number and text of one opponent.
struct MonsterKind {
  // The views point at string literals, which last as long as the program. The rows name their
  // fields, and C++ wants those names in the order declared here, so moving a field means moving
  // it in each row too.
  std::string_view name;
  // Compared with the hero's level: 1 and 2 admit the PUDGIE and the GOBLIN, 3 adds the PIGME and
  // the GIANT RAT, 5 adds the DEMON.
  int from_level;  // met from this level on
  int hit_points;
  // Before bonuses: a PIGME takes 3 to 12 from the bare blow, and 8 to 17 with the lance equipped,
  // whose entry in its bonuses is 5.
  int hero_blow_low, hero_blow_high;  // the hero's base blow on "a"
  // Two PUDGIE wins make 44, past the 40 that level_for asks for level 2. The hero's total is a
  // sum of such rewards, so a changed reward changes which totals can occur.
  int experience;
  bool bomb_kills;  // otherwise the bomb takes bomb_damage
  // Counts for the DEMON and Draconis, 50 each: two bombs make up the DEMON's 100 hit points, but
  // the three that loot allows take only 150 of Draconis's 500.
  int bomb_damage;
  int strike_low, strike_high;  // the opponent's blow
  // Goes with the low end of the strike: those that can miss start at 0, while the DEMON, from 5,
  // and Draconis, from 15, have no 0 to draw.
  bool can_miss;                // a blow of 0 is a miss
  int armour_reduction;         // when the leather armour is equipped; never below 1
  // Dagger, sword, lance, saber. The saber is worth 13 against every opponent, while the dagger's
  // 0 against the GIANT RAT makes it no better there than bare hands.
  WeaponBonuses bonuses;
  std::string_view opening;
  QuestionForm question;
  std::string_view no_bomb;
  std::string_view bomb_text;  // one line, or two split by a line break
  std::string_view hit_line;
  std::string_view miss_line;
  // The two parts stand around the number of a blow and carry no space next to it. Closing
  // punctuation differs between opponents, so the endings are stored for each one.
  std::string_view strike_start, strike_end;
  std::string_view hp_left_start, hp_left_end;
  std::string_view turn_end_pause;
  // Spells out the reward itself, such as 22 for the PUDGIE, so it has to be edited along with
  // `experience`.
  std::string_view win_line;
};

// In draw order: a draw of n is the n-th.
inline constexpr std::array<MonsterKind, 5> monster_kinds{{
    {
        .name = "PUDGIE",
        .from_level = 1,
        .hit_points = 25,
        .hero_blow_low = 5,
        .hero_blow_high = 14,
        .experience = 22,
        .bomb_kills = true,
        .bomb_damage = 0,
        .strike_low = 0,
        .strike_high = 6,
        .can_miss = true,
        .armour_reduction = listed_armour_reduction,
        .bonuses = listed_bonuses,
        .opening = "A PUDGIE attacks!",
        .question = QuestionForm::same_row,
        .no_bomb = "You don't have any bombs",
        .bomb_text = "The PUDGIE engulfs the bomb...then explodes and splatters on the wall",
        .hit_line = "You hit the PUDGIE for",
        .miss_line = "The PUDGIE misses.",
        .strike_start = "The PUDGIE attacks you for",
        .strike_end = "hit points",
        .hp_left_start = "You now have",
        .hp_left_end = "hit points left",
        .turn_end_pause = "Press Any Key To Continue",
        .win_line = "You recieve 22 exp points!",
    },
    {
        .name = "PIGME",
        .from_level = 3,
        .hit_points = 37,
        .hero_blow_low = 3,
        .hero_blow_high = 12,
        .experience = 36,
        .bomb_kills = true,
        .bomb_damage = 0,
        .strike_low = 0,
        .strike_high = 11,
        .can_miss = true,
        .armour_reduction = listed_armour_reduction,
        .bonuses = {1, 3, 5, 13},
        .opening = "A PIGME attacks!",
        .question = QuestionForm::own_line,
        .no_bomb = "You don't have any bombs.",
        .bomb_text = "The bomb rolls around the pigme's feet and explodes...instant death.",
        .hit_line = "You hit the PIGME for",
        .miss_line = "The PIGME misses.",
        .strike_start = "The PIGME attacks you for",
        .strike_end = "hit points!",
        .hp_left_start = "You now have",
        .hp_left_end = "hit points left.",
        .turn_end_pause = "Press Any Key To Continue.",
        .win_line = "You recieve 36 exp points!",
    },
    {
        .name = "GIANT RAT",
        .from_level = 3,
        .hit_points = 49,
        .hero_blow_low = 1,
        .hero_blow_high = 9,
        .experience = 40,
        .bomb_kills = true,
        .bomb_damage = 0,
        .strike_low = 0,
        .strike_high = 13,
        .can_miss = true,
        .armour_reduction = listed_armour_reduction,
        .bonuses = {0, 1, 3, 13},
        .opening = "A GIANT RAT attacks!",
        .question = QuestionForm::own_line,
        .no_bomb = "You don't have any bombs.",
        .bomb_text = "You toss the bomb at the giant rat and it explodes.",
        .hit_line = "You hit the GIANT RAT for",
        .miss_line = "The GIANT RAT misses.",
        .strike_start = "The GIANT RAT attacks you for",
        .strike_end = "hit points!",
        .hp_left_start = "You now have",
        .hp_left_end = "hit points left.",
        .turn_end_pause = "Press Any Key To Continue",
        .win_line = "You recieve 40 exp points!",
    },
    {
        .name = "GOBLIN",
        .from_level = 1,
        .hit_points = 18,
        .hero_blow_low = 8,
        .hero_blow_high = 17,
        .experience = 15,
        .bomb_kills = true,
        .bomb_damage = 0,
        .strike_low = 0,
        .strike_high = 8,
        .can_miss = true,
        .armour_reduction = listed_armour_reduction,
        .bonuses = listed_bonuses,
        .opening = "A GOBLIN attacks!",
        .question = QuestionForm::same_row,
        .no_bomb = "You don't have any bombs",
        .bomb_text = "You throw the bomb at the goblin at he slices it with his sword.\n"
                     "As he charges you, bomb still stuck on sword, it explodes and he dies.",
        .hit_line = "You hit the GOBLIN for",
        .miss_line = "The GOBLIN misses.",
        .strike_start = "The GOBLIN attacks you for",
        .strike_end = "hit points",
        .hp_left_start = "You now have",
        .hp_left_end = "hit points left",
        .turn_end_pause = "Press Any Key To Continue",
        .win_line = "You recieve 15 exp points!",
    },
    {
        .name = "DEMON",
        .from_level = 5,
        .hit_points = 100,
        .hero_blow_low = 8,
        .hero_blow_high = 17,
        .experience = 80,
        .bomb_kills = false,
        .bomb_damage = 50,
        .strike_low = 5,
        .strike_high = 19,
        .can_miss = false,
        .armour_reduction = 3,
        .bonuses = listed_bonuses,
        .opening = "A DEMON attacks!",
        .question = QuestionForm::same_row,
        .no_bomb = "You don't have any bombs",
        .bomb_text = "You toss the bomb at the demon but it fails to kill him, only injure.",
        .hit_line = "You hit the DEMON for",
        .miss_line = "",
        .strike_start = "The DEMON attacks you for",
        .strike_end = "hit points",
        .hp_left_start = "You now have",
        .hp_left_end = "hit points left",
        .turn_end_pause = "Press Any Key To Continue",
        .win_line = "You recieve 80 exp points!",
    },
}};

// The final opponent, in the same record; he is met only on the surface and gives nothing.
inline constexpr MonsterKind draconis{
    .name = "Draconis",
    .from_level = 1,
    .hit_points = 500,
    .hero_blow_low = 5,
    .hero_blow_high = 19,
    .experience = 0,
    .bomb_kills = false,
    .bomb_damage = 50,
    .strike_low = 15,
    .strike_high = 39,
    .can_miss = false,
    .armour_reduction = listed_armour_reduction,
    .bonuses = {1, 3, 6, 13},
    .opening = "Draconis: It is time you met your match, Snaggy!",
    .question = QuestionForm::own_line,
    .no_bomb = "You don't have any bombs.",
    .bomb_text =
        "You throw the bomb at Draconis.\n"
        "It explodes for 50 damage\n"
        "Draconis: Mwa ha ha! Is that all you have?",
    .hit_line = "You hit Draconis for",
    .miss_line = "",
    .strike_start = "Draconis swings his mighty blade for",
    .strike_end = "hit points.",
    .hp_left_start = "You have",
    .hp_left_end = "hit points remaining.",
    .turn_end_pause = "Press Any Key To Continue",
    .win_line = "",
};

}  // namespace mudfangs
