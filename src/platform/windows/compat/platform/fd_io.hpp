#pragma once

// The POSIX descriptor header as the Windows build sees it, for the shared plain stream: only the
// byte I/O it uses. Windows has no SIGPIPE (a write to a closed pipe simply fails, and is
// reported), so the plain stream's ignoring of it lands on SIGTERM, which Windows never raises.
#include <csignal>

#include "platform/byte_io.hpp"

#ifndef SIGPIPE
#define SIGPIPE SIGTERM
#endif
