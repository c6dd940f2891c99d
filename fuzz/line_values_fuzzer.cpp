// Any typed line through the text and number readers, and any real through the number format.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "check.hpp"
#include "console/line_values.hpp"

using namespace mudfangs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  if (const auto text = parse_text(line)) {
    FUZZ_CHECK(text->size() <= line.size());
    // Typed again between double quotes, a value reads back as itself.
    if (text->find('"') == std::string::npos) {
      const auto again = parse_text("\"" + *text + "\"");
      FUZZ_CHECK(again && *again == *text);
    }
  }

  if (const auto number = parse_number(line)) {
    FUZZ_CHECK(std::isfinite(*number));
    // Every whole number the game can print reads back as the same number.
    const float whole = std::floor(*number);
    if (std::fabs(whole) < 1e7F) {
      const auto back = parse_number(format_number(whole));
      FUZZ_CHECK(back && *back == whole);
    }
  }

  if (size >= sizeof(double)) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const std::string printed = format_number(value);
    FUZZ_CHECK(printed.size() >= 3 && (printed[0] == ' ' || printed[0] == '-'));
    FUZZ_CHECK(printed.back() == ' ' && printed[printed.size() - 2] != ' ');
  }
  return 0;
}
