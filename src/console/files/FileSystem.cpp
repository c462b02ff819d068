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
// already, and a link that turns up afterwards must not lead the file elsewhere. Only a regular
// file is kept open, and it is checked once open, so that no entry put in its place on the way
// is written to. The open never waits (a FIFO without a reader would wait for one) and never
// makes a terminal the program's own; the file kept waits for its reads and writes again.
HostError openHandle(const std::string &path, int flags, FileSystem::Handle &handle) {
    const int descriptor =
        ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, newFileMode);
    if (descriptor < 0) {
        const HostError error = errno;
        // A FIFO without a reader, a socket or a device without its driver cannot be opened.
        struct stat status {};
        const bool special = ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
                             !S_ISLNK(status.st_mode) && !S_ISDIR(status.st_mode);
        return special ? notARegularFile : error;
    }
    struct stat status {};
    HostError error = 0;
    if (::fstat(descriptor, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        error = notARegularFile;
    } else if (const int statusFlags = ::fcntl(descriptor, F_GETFL);
               statusFlags < 0 || ::fcntl(descriptor, F_SETFL, statusFlags & ~O_NONBLOCK) < 0) {
        error = errno;
    }
    if (error != 0) {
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

EntryKind PosixFileSystem::entryKind(const std::string &path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return EntryKind::missing;
    }
    if (S_ISDIR(status.st_mode)) {
        return EntryKind::directory;
    }
    return S_ISREG(status.st_mode) ? EntryKind::regularFile : EntryKind::other;
}

// The file is emptied only once it is known to be a regular file.
HostError PosixFileSystem::createFile(const std::string &path, Handle &handle) {
    Handle created = -1;
    if (const HostError error = openHandle(path, O_WRONLY | O_CREAT, created)) {
        return error;
    }
    if (::ftruncate(created, 0) != 0) {
        const HostError error = errno;
        ::close(created);
        return error;
    }
    handle = created;
    return 0;
}

HostError PosixFileSystem::openFile(const std::string &path, Handle &handle) {
    return openHandle(path, O_RDWR, handle);
}

HostError PosixFileSystem::openForReading(const std::string &path, Handle &handle) {
    return openHandle(path, O_RDONLY, handle);
}

HostError PosixFileSystem::fileLength(Handle handle, std::uint64_t &length) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        return errno;
    }
    length = static_cast<std::uint64_t>(status.st_size);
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

HostError PosixFileSystem::removeFile(const std::string &path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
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
