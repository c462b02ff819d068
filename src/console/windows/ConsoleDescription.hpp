#pragma once

#include "console/terminal/TerminalDescription.hpp"

namespace console {

// What the Windows console understands once it takes virtual-terminal sequences (the console
// host and Windows Terminal alike), written as the terminal database would describe it: there
// is no database on Windows. Its keys come as key events, so it has no key strings.
TerminalDescription windowsConsoleDescription();

} // namespace console
