#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

// Entries of a directory that are no regular file.
enum class SpecialEntry { fifo, socket, nullDevice };

inline const char *nameOf(SpecialEntry entry) {
    switch (entry) {
    case SpecialEntry::fifo:
        return "FIFO";
    case SpecialEntry::socket:
        return "socket";
    case SpecialEntry::nullDevice:
        return "null device";
    }
    return "?";
}

inline void PrintTo(SpecialEntry entry, std::ostream *out) {
    *out << nameOf(entry);
}

// Each entry as a test of its own: a case that cannot run here is reported as skipped, never
// counted as passed.
inline const auto everySpecialEntry =
    ::testing::Values(SpecialEntry::fifo, SpecialEntry::socket, SpecialEntry::nullDevice);

inline std::string testNameOf(const ::testing::TestParamInfo<SpecialEntry> &info) {
    switch (info.param) {
    case SpecialEntry::fifo:
        return "Fifo";
    case SpecialEntry::socket:
        return "Socket";
    case SpecialEntry::nullDevice:
        return "NullDevice";
    }
    return "Unknown";
}

// Why the device case is skipped for a user without the privilege to make device nodes.
inline constexpr const char *deviceNodeNeedsRoot =
    "a device node cannot be made here: making one needs root (CAP_MKNOD)";

// Makes the entry at the path; false when the host does not let it be made (a device node
// needs privileges, a socket a short enough path).
inline bool makeSpecialEntry(const std::filesystem::path &path, SpecialEntry entry) {
    switch (entry) {
    case SpecialEntry::fifo:
        return ::mkfifo(path.c_str(), 0666) == 0;
    case SpecialEntry::socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.string().size() >= sizeof address.sun_path) {
            return false;
        }
        std::strcpy(address.sun_path, path.c_str());
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            descriptor >= 0 &&
            ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return bound;
    }
    case SpecialEntry::nullDevice:
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    }
    return false;
}

// Whether the entry at the path is still of that kind (links not followed).
inline bool isSpecialEntry(const std::filesystem::path &path, SpecialEntry entry) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return false;
    }
    switch (entry) {
    case SpecialEntry::fifo:
        return S_ISFIFO(status.st_mode);
    case SpecialEntry::socket:
        return S_ISSOCK(status.st_mode);
    case SpecialEntry::nullDevice:
        return S_ISCHR(status.st_mode);
    }
    return false;
}

} // namespace testing_support
