#pragma once

// The platform under the program on Windows: the console through virtual-terminal sequences
// and key events, and the file system through the Windows calls.
#include "console/terminal/CharacterSet.hpp"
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

// The character set the screens are drawn in, which every line for the shell is written in
// too.
inline CharacterSet shellCharacterSet() {
    return CharacterSet::utf8;
}

// Writes past a limit fail with an error of their own on Windows; nothing to set up.
inline void prepareForFileWrites() {}

} // namespace console
