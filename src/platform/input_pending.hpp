#pragma once

namespace mudfangs {

// Whether input typed ahead waits on the descriptor, unread: none at its end, nor where it cannot
// be told (the wait then goes ahead as if nothing were there). Each system's byte I/O defines it.
bool input_pending(int fd) noexcept;

}  // namespace mudfangs
