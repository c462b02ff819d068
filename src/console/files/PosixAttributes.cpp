#include "console/files/FileSystem.hpp"
#include "console/files/PosixCalls.hpp"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// What a replacement takes from the file it replaces, on the POSIX file system.
namespace console {

namespace {

constexpr mode_t permissionBits = 07777;

// The names of the file's extended attributes, the access control list among them; none where
// the file system has none.
HostResult<std::vector<std::string>> attributeNames(int handle) {
    for (;;) {
        const ssize_t size = ::flistxattr(handle, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) {
                return std::vector<std::string>{};
            }
            return lastError();
        }
        std::vector<char> list(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(handle, list.data(), list.size());
        if (got < 0 && errno == ERANGE) {
            continue;
        }
        if (got < 0) {
            return lastError();
        }
        std::vector<std::string> names;
        for (auto name = list.begin(); name < list.begin() + got;) {
            const auto end = std::find(name, list.begin() + got, '\0');
            names.emplace_back(name, end);
            name = end + 1;
        }
        return names;
    }
}

HostStatus copyAttribute(int from, int to, const std::string &name) {
    for (;;) {
        const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) {
            return errno == ENODATA ? HostStatus{} : HostStatus{lastError()};
        }
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) {
            continue;
        }
        if (got < 0) {
            return lastError();
        }
        return statusOf(
            ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0));
    }
}

} // namespace

HostStatus PosixFileSystem::copyPermissions(Handle from, Handle to) {
    struct stat status {};
    if (::fstat(from, &status) != 0) {
        return lastError();
    }
    // The owner first: changing it may clear set-ID bits. Only a process that may give files
    // away (root, as under sudo) can keep another user's file theirs; for others it stays theirs.
    (void)::fchown(to, status.st_uid, status.st_gid);
    if (::fchmod(to, status.st_mode & permissionBits) != 0) {
        return lastError();
    }
    // After the mode: the access control list sets the group bits again, as its mask.
    auto names = attributeNames(from);
    if (!names.ok()) {
        return HostFailure{names.error()};
    }
    for (const std::string &name : names.value()) {
        if (const HostStatus copied = copyAttribute(from, to, name); !copied.ok()) {
            return copied;
        }
    }
    return {};
}

} // namespace console
