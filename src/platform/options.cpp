#include "platform/options.hpp"

#include <getopt.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace mudfangs {
namespace {

enum : int { seed_option = 256, plain_option, screen_option };

constexpr std::array<option, 6> long_options{{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"seed", required_argument, nullptr, seed_option},
    {"plain", no_argument, nullptr, plain_option},
    {"screen", no_argument, nullptr, screen_option},
    {nullptr, 0, nullptr, 0},
}};

// Decimal digits only, 0 to 2^32 - 1: no sign, no blanks, no other base.
std::optional<std::uint32_t> parse_seed(const char* text) {
  if (*text == '\0') return std::nullopt;
  std::uint64_t value = 0;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(*at - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

const option* long_option_for(int value) {
  for (const option& entry : long_options) {
    if (entry.name != nullptr && entry.val == value) return &entry;
  }
  return nullptr;
}

// Words for what getopt_long calls unknown. Its optopt tells the kinds apart: the letter of an
// unknown short option, 0 for a long name that matches no option or several, and the value of a
// known long option given an argument it does not take.
std::string unknown_option(const char* arg, int short_option) {
  if (short_option != 0 && long_option_for(short_option) == nullptr) {
    return std::string("invalid option -- '") + static_cast<char>(short_option) + "'";
  }
  if (short_option != 0) {
    return std::string("option '--") + long_option_for(short_option)->name +
           "' doesn't allow an argument";
  }
  const std::string given(arg);
  const std::string name = given.substr(2, given.find('=') - 2);
  int matches = 0;
  for (const option& entry : long_options) {
    if (entry.name != nullptr && std::strncmp(entry.name, name.c_str(), name.size()) == 0) {
      ++matches;
    }
  }
  if (matches > 1) return "option '--" + name + "' is ambiguous";
  return "unrecognized option '--" + name + "'";
}

}  // namespace

Options parse_options(int argc, char** argv) {
  Options options;
  const auto fail = [&](std::string error) {
    options.action = Options::Action::usage_error;
    options.error = std::move(error);
    return options;
  };
  opterr = 0;  // the messages are ours
  optind = 0;  // a full reset, so the parser can run more than once in a process
  for (;;) {
    const int found = getopt_long(argc, argv, ":hV", long_options.data(), nullptr);
    if (found == -1) break;
    switch (found) {
      case 'h':
        options.action = Options::Action::help;
        break;
      case 'V':
        if (options.action != Options::Action::help) options.action = Options::Action::version;
        break;
      case seed_option:
        options.seed = parse_seed(optarg);
        if (!options.seed) {
          return fail(std::string("invalid seed '") + optarg +
                      "': a whole number from 0 to 4294967295 is expected");
        }
        break;
      case plain_option:
        options.mode = Options::Mode::plain;
        break;
      case screen_option:
        options.mode = Options::Mode::screen;
        break;
      case ':': {
        const option* entry = long_option_for(optopt);
        return fail(std::string("option '") + (entry ? "--" : "-") +
                    (entry ? entry->name : std::string(1, static_cast<char>(optopt))) +
                    "' requires an argument");
      }
      default:
        return fail(unknown_option(argv[optind - 1], optopt));
    }
  }
  if (optind < argc) return fail(std::string("unexpected argument '") + argv[optind] + "'");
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
