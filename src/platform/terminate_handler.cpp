// libstdc++'s handler for an exception nobody caught, replaced by one that says the same without
// naming the exception's type: naming it takes the C++ demangler, which the game has no other use
// for. The link asks for this definition by name, so the library's own is never pulled in.
#include <exception>  // first: it tells which standard library this is

#if defined(__GLIBCXX__)

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

void say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

namespace __gnu_cxx {  // NOLINT: the name libstdc++ calls

void __verbose_terminate_handler() {  // NOLINT: the name libstdc++ calls
  say("mudfangs: terminate called");
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      say(" after an exception: ");
      say(error.what());
    } catch (...) {
      say(" after an exception");
    }
  }
  say("\n");
  std::abort();
}

}  // namespace __gnu_cxx

#endif
