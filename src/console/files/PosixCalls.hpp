#pragma once

#include "console/files/HostResult.hpp"

#include <cerrno>

#include <sys/types.h>

namespace console {

// What the POSIX file system's calls share.

// Every new file is made for reading and writing by all, as the umask allows.
inline constexpr mode_t newFileMode = 0666;
// A temporary name starts with a dot and holds lower-case letters: no DOS name is spelt so.
inline constexpr const char *temporaryNamePrefix = ".prompt-designer-";

inline HostFailure lastError() {
    return HostFailure{errno};
}

inline HostStatus statusOf(int returned) {
    if (returned != 0) {
        return lastError();
    }
    return {};
}

} // namespace console
