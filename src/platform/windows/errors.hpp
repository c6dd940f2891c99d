#pragma once

#include <windows.h>

#include <cerrno>
#include <string>

namespace mudfangs::windows {

// A system error as the errno the rest of the game reports, so that a full disk reads the same
// on every system ("No space left on device"), whatever language Windows speaks.
int errno_of(DWORD error) noexcept;

// The words for it, as strerror gives them.
std::string failure_text(DWORD error);

}  // namespace mudfangs::windows
