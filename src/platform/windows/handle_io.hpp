#pragma once

#include <windows.h>

#include <string_view>

namespace mudfangs::windows {

// Writes every byte to the handle, across short writes. False on the first failure, with
// GetLastError() saying why; a write that takes nothing is ERROR_WRITE_FAULT, since asking again
// would spin for ever.
bool write_whole(HANDLE handle, std::string_view bytes) noexcept;

}  // namespace mudfangs::windows
