/*
 * Reaches the host's files through POSIX calls on plain descriptors, which belong to the caller
 * until passed to close. The drive's root is opened by path; folders and files below it are opened
 * by one name relative to a folder's descriptor. The calls that open files share openEntry and
 * differ only in their flags. Reads and writes carry their own offset, so no file position is
 * shared between them. A lock's deadline is taken first and handed to lockFile, so that several
 * waits can share one limit.
 */
#include "console/files/FileSystem.hpp"

#include "console/files/PosixCalls.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace console {

namespace {

// flock has no timeout of its own, so lockFile tries, sleeps this long and tries again; a lock let
// go meanwhile is noticed about this much later.
constexpr std::chrono::milliseconds lockPollInterval{20};

// A link in the folder is never followed, and only a regular file is kept open: it is checked
// once open, so that no entry put in its place on the way is written to. The open never waits
// (a FIFO without a reader would wait for one) and never makes a terminal the program's own;
// the file kept waits for its reads and writes again.
HostResult<FileSystem::Handle> openEntry(FileSystem::Handle folder, const std::string &name,
                                         int flags) {
    const int descriptor = ::openat(
        folder, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, newFileMode);
    if (descriptor < 0) {
        // Saved at once, because the fstatat below may overwrite errno.
        const HostError error = errno;
        // A link, a FIFO without a reader, a socket or a device without its driver.
        struct stat status {};
        const bool special = ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                             !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
        // EEXIST stays as it is, so that createFile reports a taken name as taken even when a link
        // or a FIFO has it.
        return HostFailure{special && error != EEXIST ? notARegularFile : error};
    }
    struct stat status {};
    HostError error = 0;
    if (::fstat(descriptor, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        // A directory opened with O_RDONLY ends here; with O_RDWR the openat above has already
        // failed, with EISDIR.
        error = notARegularFile;
    } else if (const int statusFlags = ::fcntl(descriptor, F_GETFL);
               statusFlags < 0 || ::fcntl(descriptor, F_SETFL, statusFlags & ~O_NONBLOCK) < 0) {
        error = errno;
    }
    // The branches above leave their error here, so that one place closes the descriptor and the
    // close cannot change the errno reported.
    if (error != 0) {
        ::close(descriptor);
        return HostFailure{error};
    }
    return descriptor;
}

} // namespace

HostResult<FileSystem::Handle> PosixFileSystem::openDrive(const std::string &root) {
    const int descriptor = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return lastError();
    }
    return descriptor;
}

HostResult<std::string> PosixFileSystem::canonicalPath(const std::string &path) {
    // Given a null buffer, realpath allocates the result with malloc, so it must go back through
    // free.
    const std::unique_ptr<char, void (*)(void *)> resolved(::realpath(path.c_str(), nullptr),
                                                           std::free);
    if (!resolved) {
        return lastError();
    }
    return std::string(resolved.get());
}

HostResult<std::string> PosixFileSystem::folderPath(Handle folder) {
    // The kernel keeps this entry as a link to the open folder, so the answer is right even if the
    // folder was renamed after it was opened. Folder 7 is looked up as /proc/self/fd/7.
    return canonicalPath("/proc/self/fd/" + std::to_string(folder));
}

HostResult<FileSystem::Handle> PosixFileSystem::openFolder(Handle folder, const std::string &name) {
    const int descriptor =
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return lastError();
    }
    return descriptor;
}

HostResult<std::vector<std::string>> PosixFileSystem::listFolder(Handle folder) {
    // A description of its own: a listing moves the position of the one it reads.
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return lastError();
    }
    // Once fdopendir succeeds the stream owns the descriptor and closedir closes both; when it
    // fails the descriptor is still ours and is closed by hand below.
    const std::unique_ptr<DIR, int (*)(DIR *)> stream(::fdopendir(descriptor), ::closedir);
    if (!stream) {
        const HostFailure failure = lastError();
        ::close(descriptor);
        return failure;
    }
    std::vector<std::string> names;
    for (;;) {
        // readdir gives null both at the end and on an error, and leaves errno alone at the end,
        // so only a cleared errno tells the two apart.
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0) {
                return lastError();
            }
            return names;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
}

EntryKind PosixFileSystem::entryKind(Handle folder, const std::string &name) {
    struct stat status {};
    // Any failure counts as missing, not only ENOENT.
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return EntryKind::missing;
    }
    if (S_ISLNK(status.st_mode)) {
        return EntryKind::symbolicLink;
    }
    if (S_ISDIR(status.st_mode)) {
        return EntryKind::directory;
    }
    return S_ISREG(status.st_mode) ? EntryKind::regularFile : EntryKind::other;
}

HostResult<FileSystem::Handle> PosixFileSystem::createFile(Handle folder, const std::string &name) {
    return openEntry(folder, name, O_RDWR | O_CREAT | O_EXCL);
}

HostResult<FileSystem::Handle> PosixFileSystem::openFile(Handle folder, const std::string &name) {
    return openEntry(folder, name, O_RDWR);
}

HostResult<FileSystem::Handle> PosixFileSystem::openForReading(Handle folder,
                                                               const std::string &name) {
    return openEntry(folder, name, O_RDONLY);
}

LockDeadline PosixFileSystem::lockDeadlineFromNow() {
    // The steady clock keeps a change of the system's time from stretching or cutting the wait.
    return std::chrono::steady_clock::now() + lockWait_;
}

HostStatus PosixFileSystem::lockFile(Handle handle, LockDeadline deadline,
                                     const std::function<void()> &whileWaiting) {
    for (;;) {
        // LOCK_NB makes a held lock fail at once instead of blocking past the deadline. The try
        // comes before the deadline check, so even an expired deadline gets one.
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) {
            return {};
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return lastError();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return HostFailure{fileLockedElsewhere};
        }
        std::this_thread::sleep_for(lockPollInterval);
        if (whileWaiting) {
            whileWaiting();
        }
    }
}

bool PosixFileSystem::stillNamed(Handle folder, const std::string &name, Handle handle) {
    struct stat open {};
    struct stat named {};
    // Inode numbers are unique only within one device, so both must match; the open handle keeps
    // its inode from being reused for a new file. A link under the name does not match, even if it
    // leads to this file.
    return ::fstat(handle, &open) == 0 &&
           ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

HostResult<std::uint64_t> PosixFileSystem::fileLength(Handle handle) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        return lastError();
    }
    return static_cast<std::uint64_t>(status.st_size);
}

HostResult<std::size_t> PosixFileSystem::readAt(Handle handle, std::uint64_t offset,
                                                std::span<std::uint8_t> bytes) {
    // One pread may give less than asked: for 512 bytes at offset 1024, a first read of 200 makes
    // the next ask for 312 at 1224. An error after that gives the error alone, not the 200.
    std::size_t count = 0;
    while (count < bytes.size()) {
        const ssize_t got = ::pread(handle, bytes.data() + count, bytes.size() - count,
                                    static_cast<off_t>(offset + count));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return lastError();
        }
        if (got == 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return count;
}

HostStatus PosixFileSystem::writeAt(Handle handle, std::uint64_t offset,
                                    std::span<const std::uint8_t> bytes) {
    // Bytes written before a failure stay in the file, and the caller is not told how many.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(handle, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return lastError();
        }
        if (put == 0) {
            // A pwrite that takes nothing sets no errno, and trying again could loop for ever.
            return HostFailure{EIO};
        }
        done += static_cast<std::size_t>(put);
    }
    return {};
}

HostStatus PosixFileSystem::truncate(Handle handle, std::uint64_t length) {
    return statusOf(::ftruncate(handle, static_cast<off_t>(length)));
}

HostStatus PosixFileSystem::sync(Handle handle) {
    if (::fsync(handle) == 0) {
        return {};
    }
    // A device that cannot be synchronised has nothing held back to flush.
    if (errno == EINVAL || errno == EROFS) {
        return {};
    }
    return lastError();
}

HostStatus PosixFileSystem::close(Handle handle) {
    // Not tried again after EINTR: Linux has released the descriptor by then, and its number may
    // already stand for another file.
    return statusOf(::close(handle));
}

} // namespace console
