#pragma once

// The platform under the program on Windows: the console through virtual-terminal sequences
// and key events, and the file system through the Windows calls.
#include "console/windows/WindowsConsole.hpp"
#include "console/windows/WindowsFileSystem.hpp"

#include <windows.h>

namespace console {

using HostTerminal = WindowsConsole;
using HostFileSystem = WindowsFileSystem;

inline bool onTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
           GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

// Writes past a limit fail with an error of their own on Windows; nothing to set up.
inline void prepareForFileWrites() {}

} // namespace console
