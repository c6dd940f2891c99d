// Any bytes as a saved game: the reader either refuses them with a reason or returns a state that
// passes the validity check and is written back as the same text. The bytes are read as they
// are, and again with a checksum line that fits them, so the fields behind the checksum get
// their share of the mutations.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "check.hpp"
#include "save/save_text.hpp"
#include "support/saves.hpp"

using namespace mudfangs;

namespace {

void check_reading(std::string_view text) {
  const ReadSave read = read_save(text);
  if (!read.state) {
    FUZZ_CHECK(!read.refusal.empty());
    return;
  }
  FUZZ_CHECK(read.refusal.empty());
  FUZZ_CHECK(!check_state(*read.state));
  const ReadSave again = read_save(test::saved_text(*read.state));
  FUZZ_CHECK(again.state && *again.state == *read.state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_reading(text);

  std::string body(text.substr(0, text.rfind("checksum ")));
  char sum[32];
  std::snprintf(sum, sizeof sum, "checksum %016llx\n",
                static_cast<unsigned long long>(fnv1a_64(body)));
  check_reading(body + sum);
  return 0;
}
