/*
 * Turns a GameState into the text of a saved game and back, driven by one table, fields, that
 * gives each field's name, member pointer and range. write_save walks the table in order and
 * closes with a checksum over all it has written. read_save goes the other way in stages: header,
 * checksum, field lines in whatever order they come, then check_state on the finished state; the
 * first stage that fails gives the refusal. The writer and the reader must keep to the same
 * spelling of values, since the reader takes only text the writer could have made.
 */
#include "save/save_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>
#include <variant>

#include "save/reachable.hpp"
#include "state/levels.hpp"
#include "state/room_facts.hpp"

namespace mudfangs {
namespace {

using Flags = decltype(GameState::passage_found);
using Member = std::variant<int GameState::*, bool GameState::*, ItemState GameState::*,
                            KeyState GameState::*, Flags GameState::*>;

// One line of the save. The range is every value a game can reach; the rules that tie fields
// together are in reachable.hpp (unreachable).
struct Field {
  std::string_view name;
  Member member;
  // Both ends are inclusive. The defaults fit the bool fields; passage_found, which has no whole
  // number, ignores them.
  int low = 0;
  int high = 1;
};

constexpr int most = 999'999'999;  // nine digits: a count no game reaches, and no int overflow
// The digits of most: parse_whole refuses longer numbers before converting them, so a change to
// one needs the other changed too.
constexpr int most_digits = 9;
constexpr int items = 2;  // ItemState::equipped

// The fields of GameState, in its order, under its names.
constexpr std::array<Field, 28> fields{{
    {"room", &GameState::room, 1, room_count - 1},
    {"level", &GameState::level, 1, highest_level},
    {"hp", &GameState::hp, 1, level_table.back().max_hp},
    {"experience", &GameState::experience, 0, most},
    {"steps", &GameState::steps, 0, encounter_draw.high},
    {"note_taken", &GameState::note_taken},
    {"cell_gate_open", &GameState::cell_gate_open},
    {"key_found", &GameState::key_found, 0, static_cast<int>(KeyState::in_the_gate)},
    {"cell_gate_dropped", &GameState::cell_gate_dropped},
    {"has_mallet", &GameState::has_mallet},
    {"has_fire_scroll", &GameState::has_fire_scroll},
    {"saber", &GameState::saber, 0, items},
    {"stone_wall_destroyed", &GameState::stone_wall_destroyed},
    {"ice_wall_melted", &GameState::ice_wall_melted},
    {"lance", &GameState::lance, 0, items},
    {"dagger", &GameState::dagger, 0, items},
    {"sword", &GameState::sword, 0, items},
    {"bombs", &GameState::bombs, 0, most_bombs},
    {"leather_armor", &GameState::leather_armor, 0, items},
    {"chest_opened", &GameState::chest_opened},
    {"door_unlocked", &GameState::door_unlocked},
    // Battle loot stops at most_loot_potions; the decorative room's potion adds one, once.
    {"heal_potions", &GameState::heal_potions, 0, most_heal_potions},
    {"vents_found", &GameState::vents_found},
    {"hidden_room_collapsed", &GameState::hidden_room_collapsed},
    {"encounter_at", &GameState::encounter_at, encounter_draw.low, encounter_draw.high},
    {"passage_location", &GameState::passage_location, passage_draw.low, passage_draw.high},
    {"passage_found", &GameState::passage_found},
    {"attack_damage", &GameState::attack_damage, 0, most},
}};

constexpr std::string_view checksum_name = "checksum ";
// Four bits to a hexadecimal digit: 16 digits hold the 64 bits of fnv1a_64.
constexpr std::size_t checksum_digits = 16;

// Joins several lambdas into one visitor for std::visit. A type added to Member without a lambda
// to take it fails to compile instead of being skipped.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A field's value as a whole number (passage_found has none).
std::optional<int> whole_value(const GameState& state, const Field& field) {
  // Each lambda names its return type because std::visit needs the same one from all of them.
  return std::visit(
      Overloaded{
          [&](int GameState::*m) -> std::optional<int> { return state.*m; },
          [&](bool GameState::*m) -> std::optional<int> { return state.*m ? 1 : 0; },
          [&](ItemState GameState::*m) -> std::optional<int> { return static_cast<int>(state.*m); },
          [&](KeyState GameState::*m) -> std::optional<int> { return static_cast<int>(state.*m); },
          [](Flags GameState::*) -> std::optional<int> { return std::nullopt; },
      },
      field.member);
}

// Whole numbers are written without the heap.
void append_whole(std::string& text, int value) {
  // The longest int, -2147483648, takes 11 characters, so to_chars has room for any value. It
  // writes no terminator; the pointer it returns marks the end.
  char digits[16];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Flags become one character each in index order with nothing between them, such as "010" for
// three flags with only the second set; set_value reads them back by position.
void append_value(std::string& text, const GameState& state, const Field& field) {
  if (const auto* flags = std::get_if<Flags GameState::*>(&field.member)) {
    for (bool flag : state.**flags) text += flag ? '1' : '0';
    return;
  }
  // Never empty here: whole_value gives nothing only for Flags, which have returned above.
  int value = *whole_value(state, field);
  // The counts that only grow (the experience, the kept blow) stop at the most the reader takes:
  // a game that got that far is saved at the limit, and read back.
  if (field.high == most) value = std::min(value, most);
  append_whole(text, value);
}

// Only the text the writer makes of a number: no sign but a minus, no leading zero, no "-0".
std::optional<int> parse_whole(std::string_view text) {
  // The minus is not counted, so "-5" has one digit, and both "-" and an empty text have none and
  // are refused.
  const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
  if (digits == 0 || digits > most_digits) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use: "12x" gives 12 with end at the
  // x, so the whole text must have been consumed.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  char canonical[16];
  const char* canonical_end = std::to_chars(canonical, canonical + sizeof canonical, value).ptr;
  // Writing the value again and comparing catches the other spellings: "007" reads as 7, which is
  // written "7", so it is refused.
  if (text != std::string_view(canonical, static_cast<std::size_t>(canonical_end - canonical))) {
    return std::nullopt;
  }
  return value;
}

std::string out_of_range(const Field& field) {
  return std::string(field.name) + " is out of range";
}

// Stores the text of a value in its field; the reason when it cannot.
std::optional<std::string> set_value(GameState& state, const Field& field, std::string_view text) {
  const std::string unreadable = std::string(field.name) + " is unreadable";
  if (const auto* flags = std::get_if<Flags GameState::*>(&field.member)) {
    Flags& found = state.**flags;
    if (text.size() != found.size()) return unreadable;
    for (std::size_t i = 0; i < found.size(); ++i) {
      // A refusal here can leave earlier flags already stored; read_save then drops the whole
      // state.
      if (text[i] != '0' && text[i] != '1') return unreadable;
      found[i] = text[i] == '1';
    }
    return std::nullopt;
  }
  const std::optional<int> value = parse_whole(text);
  if (!value) return unreadable;
  // Checked before the value is stored, so the casts below see only numbers within the field's
  // range, and a 2 for a bool is refused instead of becoming false.
  if (*value < field.low || *value > field.high) return out_of_range(field);
  std::visit(Overloaded{
                 [&](int GameState::*m) { state.*m = *value; },
                 [&](bool GameState::*m) { state.*m = *value == 1; },
                 [&](ItemState GameState::*m) { state.*m = static_cast<ItemState>(*value); },
                 [&](KeyState GameState::*m) { state.*m = static_cast<KeyState>(*value); },
                 [](Flags GameState::*) {},
             },
             field.member);
  return std::nullopt;
}

// The pointer returned points into fields; read_save subtracts fields.data() from it to get the
// field's index.
const Field* find_field(std::string_view name) {
  for (const Field& field : fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

void append_hex(std::string& text, std::uint64_t value) {
  // Highest digit first, with leading zeros kept: i runs from 15 down to 0, and testing before the
  // decrement keeps the unsigned index from wrapping. 0x1f becomes fourteen zeros and "1f".
  for (std::size_t i = checksum_digits; i-- > 0;)
    text += "0123456789abcdef"[(value >> (4 * i)) & 0xf];
}

// The header's verdict: nothing when it names this version.
std::optional<std::string> check_header(std::string_view text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) {
    // With no line end, a text that is only the beginning of the header, even an empty one, counts
    // as cut short.
    const bool prefix = text.size() < save_header.size() && save_header.starts_with(text);
    return prefix ? "it is cut short" : "it is not a saved game";
  }
  const std::string_view line = text.substr(0, end);
  if (!line.starts_with(save_header)) return "it is not a saved game";
  const std::string_view number = line.substr(save_header.size());
  const bool digits_only = !number.empty() &&
                           number.find_first_not_of("0123456789") == std::string_view::npos &&
                           (number.size() == 1 || number[0] != '0');
  // After digits_only, parse_whole fails only on more than nine digits, which the last test below
  // takes for a later version. So "0" and "01" are unknown, while "2" and "12345678901" are later.
  const std::optional<int> version = digits_only ? parse_whole(number) : std::nullopt;
  if (!digits_only || (version && *version < save_version)) return "its version is unknown";
  if (!version || *version > save_version) return "it is from a later version of the game";
  return std::nullopt;
}

ReadSave refuse(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

}  // namespace

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : bytes) {
    // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
    // give another sum. The multiplication wraps at 64 bits, as the hash intends.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

void write_save(const GameState& state, std::string& text) {
  // assign replaces the old text but keeps the buffer's capacity.
  text.assign(save_header);
  append_whole(text, save_version);
  text += '\n';
  for (const Field& field : fields) {
    text += field.name;
    text += ' ';
    append_value(text, state, field);
    text += '\n';
  }
  // Taken before the checksum line is begun: it covers the header up to the line end of the last
  // field, exactly the body that read_save hashes.
  const std::uint64_t sum = fnv1a_64(text);
  text += checksum_name;
  append_hex(text, sum);
  text += '\n';
}

ReadSave read_save(std::string_view text) {
  // The header comes before the checksum, so a save from a later version is named as such,
  // whatever the rest of it looks like.
  if (auto problem = check_header(text)) return refuse(*problem);

  // The checksum line is the last; truncation takes it (or its line end) first.
  const std::size_t mark = text.find(std::string("\n") + std::string(checksum_name));
  if (mark == std::string_view::npos) return refuse("it is cut short");
  // The + 1 keeps the line end before the checksum line, which the writer had hashed too.
  const std::string_view body = text.substr(0, mark + 1);
  const std::string_view rest = text.substr(body.size() + checksum_name.size());
  const std::size_t line_end = rest.find('\n');
  if (line_end == std::string_view::npos) return refuse("it is cut short");
  if (line_end + 1 != rest.size()) return refuse("text follows its checksum");
  std::string sum;
  append_hex(sum, fnv1a_64(body));
  // Compared as text, so a sum with capital letters or a missing leading zero is refused as well.
  if (rest.substr(0, line_end) != sum) return refuse("its checksum does not match");

  GameState state;
  std::array<bool, fields.size()> seen{};
  std::size_t start = body.find('\n') + 1;
  for (int number = 2; start < body.size(); ++number) {
    const std::size_t end = body.find('\n', start);
    const std::string_view line = body.substr(start, end - start);
    start = end + 1;
    const std::size_t space = line.find(' ');
    const std::string where = "line " + std::to_string(number);
    if (space == std::string_view::npos) return refuse(where + " is not a name and a value");
    const Field* field = find_field(line.substr(0, space));
    if (!field) return refuse(where + " names no field of the game");
    bool& was_seen = seen[static_cast<std::size_t>(field - fields.data())];
    if (was_seen) return refuse(std::string(field->name) + " is repeated");
    was_seen = true;
    // The value is all that follows the first space, so a second space becomes part of it and
    // makes it unreadable.
    if (auto problem = set_value(state, *field, line.substr(space + 1))) return refuse(*problem);
  }
  // Together with the refusal of repeats, this means each field was set exactly once and no
  // default of GameState slips through.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!seen[i]) return refuse(std::string(fields[i].name) + " is missing");
  }
  if (auto problem = check_state(state)) return refuse(*problem);
  return {state, {}};
}

// The ranges come first, so unreachable sees only whole numbers within them. read_save has already
// checked these through set_value; the loop is for states that did not come from text.
// passage_found has no value and is passed over.
std::optional<std::string> check_state(const GameState& state) {
  for (const Field& field : fields) {
    const std::optional<int> value = whole_value(state, field);
    if (value && (*value < field.low || *value > field.high)) return out_of_range(field);
  }
  if (state.room == hidden_room_number) return "room is the hidden room";
  if (state.room == surface_number) return "room is the surface";
  if (std::optional<std::string_view> reason = unreachable(state)) return std::string(*reason);
  return std::nullopt;
}

}  // namespace mudfangs
