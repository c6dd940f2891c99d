#include "platform/options.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mudfangs {
namespace {

enum class Named { help, version, seed, plain, screen };

struct LongOption {
  std::string_view name;
  Named option;
  bool takes_value;
};

constexpr std::array<LongOption, 5> long_options{{
    {"help", Named::help, false},
    {"version", Named::version, false},
    {"seed", Named::seed, true},
    {"plain", Named::plain, false},
    {"screen", Named::screen, false},
}};

// Decimal digits only, 0 to 2^32 - 1: no sign, no blanks, no other base.
std::optional<std::uint32_t> parse_seed(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// The long option a name given on the command line stands for: itself, or the one option it is
// the beginning of. Nothing when it matches none, or several (ambiguous set).
const LongOption* long_option_named(std::string_view name, bool& ambiguous) {
  const LongOption* found = nullptr;
  int matches = 0;
  for (const LongOption& entry : long_options) {
    if (entry.name == name) return &entry;
    if (entry.name.starts_with(name)) {
      found = &entry;
      ++matches;
    }
  }
  ambiguous = matches > 1;
  return matches == 1 ? found : nullptr;
}

// Appended piece by piece: GCC 12 takes the concatenation for an overlapping copy (-Wrestrict).
std::string quoted(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  result += '\'';
  result += text;
  result += '\'';
  return result;
}

}  // namespace

// Read here rather than by getopt_long, whose reset between two parses and whose reports of
// unknown options differ from one C library to the next: the same words everywhere. As GNU's
// parser does, options and operands may come in any order, and the first fault met is the one
// told.
Options parse_options(int argc, char** argv) {
  Options options;
  const auto fail = [&](std::string error) {
    options.action = Options::Action::usage_error;
    options.error = std::move(error);
    return options;
  };
  const auto apply = [&](Named option, std::string_view value) {
    switch (option) {
      case Named::help:
        options.action = Options::Action::help;
        break;
      case Named::version:
        if (options.action != Options::Action::help) options.action = Options::Action::version;
        break;
      case Named::seed:
        options.seed = parse_seed(value);
        return options.seed.has_value();
      case Named::plain:
        options.mode = Options::Mode::plain;
        break;
      case Named::screen:
        options.mode = Options::Mode::screen;
        break;
    }
    return true;
  };
  const auto bad_seed = [](std::string_view value) {
    return "invalid seed " + quoted(value) + ": a whole number from 0 to 4294967295 is expected";
  };
  const char* operand = nullptr;  // the first, told only once every option is known to be good
  bool options_ended = false;
  for (int at = 1; at < argc; ++at) {
    const std::string_view arg = argv[at];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      if (operand == nullptr) operand = argv[at];
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg.starts_with("--")) {
      const std::string_view given = arg.substr(2);
      const std::size_t equals = given.find('=');
      const std::string_view name = given.substr(0, equals);
      bool ambiguous = false;
      const LongOption* option = long_option_named(name, ambiguous);
      if (option == nullptr) {
        return fail(ambiguous ? "option " + quoted("--" + std::string(name)) + " is ambiguous"
                              : "unrecognized option " + quoted("--" + std::string(name)));
      }
      const std::string full = "--" + std::string(option->name);
      std::string_view value;
      if (equals != std::string_view::npos) {
        if (!option->takes_value)
          return fail("option " + quoted(full) + " doesn't allow an argument");
        value = given.substr(equals + 1);
      } else if (option->takes_value) {
        if (at + 1 == argc) return fail("option " + quoted(full) + " requires an argument");
        value = argv[++at];
      }
      if (!apply(option->option, value)) return fail(bad_seed(value));
    } else {
      for (char letter : arg.substr(1)) {
        if (letter == 'h') {
          apply(Named::help, {});
        } else if (letter == 'V') {
          apply(Named::version, {});
        } else {
          return fail("invalid option -- " + quoted(std::string_view(&letter, 1)));
        }
      }
    }
  }
  if (operand != nullptr) return fail("unexpected argument " + quoted(operand));
  return options;
}

std::string usage_text() {
  return "Usage: mudfangs [OPTION]...\n"
         "Sir Snaggletooth in: The Escape From Mudfangs, a colour text adventure.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "      --seed N   seed the random source with N (0 to 4294967295) instead of the\n"
         "                 clock: the same N and the same typed lines replay the same game\n"
         "      --plain    write the game as plain lines, without colour or cursor codes;\n"
         "                 chosen by itself when the output is not a terminal or TERM is\n"
         "                 dumb or unset\n"
         "      --screen   draw the full colour screen even where plain lines would be chosen\n"
         "\n"
         "NO_COLOR set to anything but empty draws the screen in the terminal's own colours.\n"
         "See mudfangs(6) for how to play.\n";
}

std::string version_text() {
  return "mudfangs " MUDFANGS_VERSION "\n";
}

std::string usage_error_text(const std::string& error) {
  return "mudfangs: " + error + "\nTry 'mudfangs --help' for more information.\n";
}

bool plain_mode(Options::Mode mode, bool output_is_terminal, const char* term) {
  switch (mode) {
    case Options::Mode::plain:
      return true;
    case Options::Mode::screen:
      return false;
    case Options::Mode::automatic:
      break;
  }
  return !output_is_terminal || term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

}  // namespace mudfangs
