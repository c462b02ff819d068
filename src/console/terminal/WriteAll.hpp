#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace console {

// Writes every byte, again after an interrupted write; gives up on any other failure, for a
// terminal that has gone away cannot be helped. Safe in a signal handler.
inline void writeAll(int fd, const char *bytes, std::size_t length) noexcept {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

} // namespace console
