#include "console/files/FileSystem.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace console {

namespace {

constexpr mode_t newFileMode = 0666;

// A link as the last part of a path is never followed: the caller has resolved the path
// already, and a link that turns up afterwards must not lead the file elsewhere. Opening
// without waiting keeps a FIFO without a reader from hanging the program (it fails with
// ENXIO instead); the handle waits again once it is open.
HostError openHandle(const std::string &path, int flags, FileSystem::Handle &handle) {
    const int descriptor =
        ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, newFileMode);
    if (descriptor < 0) {
        return errno;
    }
    const int statusFlags = ::fcntl(descriptor, F_GETFL);
    if (statusFlags < 0 || ::fcntl(descriptor, F_SETFL, statusFlags & ~O_NONBLOCK) < 0) {
        const HostError error = errno;
        ::close(descriptor);
        return error;
    }
    handle = descriptor;
    return 0;
}

} // namespace

HostError PosixFileSystem::listDirectory(const std::string &directory,
                                         std::vector<std::string> &names) {
    const std::unique_ptr<DIR, int (*)(DIR *)> stream(::opendir(directory.c_str()), ::closedir);
    if (!stream) {
        return errno;
    }
    names.clear();
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (entry == nullptr) {
            return errno;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
}

HostError PosixFileSystem::canonicalPath(const std::string &path, std::string &canonical) {
    const std::unique_ptr<char, void (*)(void *)> resolved(::realpath(path.c_str(), nullptr),
                                                           std::free);
    if (!resolved) {
        return errno;
    }
    canonical = resolved.get();
    return 0;
}

bool PosixFileSystem::isDirectory(const std::string &path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

HostError PosixFileSystem::createFile(const std::string &path, Handle &handle) {
    return openHandle(path, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

HostError PosixFileSystem::openFile(const std::string &path, Handle &handle) {
    return openHandle(path, O_RDWR, handle);
}

HostError PosixFileSystem::fileLength(Handle handle, std::uint64_t &length) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        return errno;
    }
    length = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    return 0;
}

HostError PosixFileSystem::readAt(Handle handle, std::uint64_t offset,
                                  std::span<std::uint8_t> bytes, std::size_t &count) {
    count = 0;
    while (count < bytes.size()) {
        const ssize_t got = ::pread(handle, bytes.data() + count, bytes.size() - count,
                                    static_cast<off_t>(offset + count));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return 0;
}

HostError PosixFileSystem::writeAt(Handle handle, std::uint64_t offset,
                                   std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(handle, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return errno;
        }
        if (put == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

HostError PosixFileSystem::truncate(Handle handle, std::uint64_t length) {
    return ::ftruncate(handle, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

HostError PosixFileSystem::sync(Handle handle) {
    if (::fsync(handle) == 0) {
        return 0;
    }
    // A device that cannot be synchronised has nothing held back to flush.
    return errno == EINVAL || errno == EROFS ? 0 : errno;
}

HostError PosixFileSystem::close(Handle handle) {
    return ::close(handle) == 0 ? 0 : errno;
}

} // namespace console
