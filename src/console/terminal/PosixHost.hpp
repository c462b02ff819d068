#pragma once

// The platform under the program on a POSIX system: a terminal driven as the terminal database
// describes it, and the file system through POSIX calls. This and the terminal folder are
// what a port to another system replaces.
#include "console/files/FileSystem.hpp"
#include "console/terminal/CharacterSet.hpp"
#include "console/terminal/TerminfoTerminal.hpp"

#include <csignal>
#include <unistd.h>

namespace console {

using HostTerminal = TerminfoTerminal;
using HostFileSystem = PosixFileSystem;

inline bool onTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// A write past the file-size limit (ulimit -f) then fails, and is reported as a full disk,
// instead of killing the program in the middle of a record.
inline void prepareForFileWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
}

// The character set the screens are drawn in, which every line for the shell is written in
// too: the locale's.
inline CharacterSet shellCharacterSet() {
    return characterSetOfEnvironment();
}

} // namespace console
