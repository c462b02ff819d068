#include "console/files/FileSystem.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace console {

namespace {

constexpr mode_t newFileMode = 0666;
constexpr mode_t permissionBits = 07777;
// A temporary name starts with a dot and holds lower-case letters: no DOS name is spelt so.
constexpr const char *temporaryNamePrefix = ".prompt-designer-";
constexpr int temporaryNameTries = 100;
constexpr std::chrono::milliseconds lockPollInterval{20};

HostFailure lastError() {
    return HostFailure{errno};
}

HostStatus statusOf(int returned) {
    if (returned != 0) {
        return lastError();
    }
    return {};
}

// A link in the folder is never followed, and only a regular file is kept open: it is checked
// once open, so that no entry put in its place on the way is written to. The open never waits
// (a FIFO without a reader would wait for one) and never makes a terminal the program's own;
// the file kept waits for its reads and writes again.
HostResult<FileSystem::Handle> openEntry(FileSystem::Handle folder, const std::string &name,
                                         int flags) {
    const int descriptor = ::openat(
        folder, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, newFileMode);
    if (descriptor < 0) {
        const HostError error = errno;
        // A link, a FIFO without a reader, a socket or a device without its driver.
        struct stat status {};
        const bool special = ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                             !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
        return HostFailure{special && error != EEXIST ? notARegularFile : error};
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
    const std::unique_ptr<char, void (*)(void *)> resolved(::realpath(path.c_str(), nullptr),
                                                           std::free);
    if (!resolved) {
        return lastError();
    }
    return std::string(resolved.get());
}

HostResult<std::string> PosixFileSystem::folderPath(Handle folder) {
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
    const std::unique_ptr<DIR, int (*)(DIR *)> stream(::fdopendir(descriptor), ::closedir);
    if (!stream) {
        const HostFailure failure = lastError();
        ::close(descriptor);
        return failure;
    }
    std::vector<std::string> names;
    for (;;) {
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

namespace {

// A name of its own for a new file, in the folder; the file is linked there or created there.
template <typename MakeEntry> HostResult<std::string> underTemporaryName(MakeEntry makeEntry) {
    std::random_device seed;
    std::mt19937 random(seed());
    HostError error = EEXIST;
    for (int attempt = 0; attempt < temporaryNameTries && error == EEXIST; ++attempt) {
        std::string name = temporaryNamePrefix + std::to_string(::getpid()) + "-" +
                           std::to_string(random() % 1000000000u);
        error = makeEntry(name);
        if (error == 0) {
            return name;
        }
    }
    return HostFailure{error};
}

// Links a file without a name into the folder; fails with EEXIST when the name is taken.
HostError linkUnnamed(int handle, FileSystem::Handle folder, const std::string &name) {
    const std::string self = "/proc/self/fd/" + std::to_string(handle);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    const HostError error = errno;
    // Without /proc the file can still be linked by its handle, where the process may.
    if (error == ENOENT && ::linkat(handle, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    return error == ENOENT ? errno : error;
}

} // namespace

// The file has no name until it is complete, so that no end of the program, a kill included,
// leaves a temporary file behind. A file system that cannot make such a file gets one under a
// temporary name.
HostResult<NewFile> PosixFileSystem::createNewFile(Handle folder) {
    const int descriptor = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, newFileMode);
    if (descriptor >= 0) {
        return NewFile{descriptor, {}};
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return lastError();
    }
    int handle = -1;
    auto named = underTemporaryName([&](const std::string &name) -> HostError {
        auto created = createFile(folder, name);
        handle = created.ok() ? created.value() : -1;
        return created.error();
    });
    if (!named.ok()) {
        return HostFailure{named.error()};
    }
    return NewFile{handle, std::move(named.value())};
}

HostStatus PosixFileSystem::linkNewFile(Handle folder, NewFile &file, const std::string &name) {
    if (file.temporaryName.empty()) {
        const HostError error = linkUnnamed(file.handle, folder, name);
        return error == 0 ? HostStatus{} : HostStatus{HostFailure{error}};
    }
    // A second link, then the temporary one goes: a name taken meanwhile is never replaced.
    if (::linkat(folder, file.temporaryName.c_str(), folder, name.c_str(), 0) != 0) {
        return lastError();
    }
    (void)::unlinkat(folder, file.temporaryName.c_str(), 0);
    file.temporaryName.clear();
    return {};
}

namespace {

// The process a temporary name was made by, from the digits after the prefix.
std::optional<pid_t> makerOf(const std::string &name) {
    const std::string_view prefix = temporaryNamePrefix;
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    pid_t pid = 0;
    std::size_t digits = prefix.size();
    for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9'; ++digits) {
        pid = pid * 10 + (name[digits] - '0');
    }
    if (digits == prefix.size() || digits == name.size() || name[digits] != '-') {
        return std::nullopt;
    }
    return pid;
}

// Removes what a designer killed between giving its new file a temporary name and renaming it
// over the old one left behind: a temporary name whose maker no longer runs.
void removeLeftTemporaryNames(FileSystem &fileSystem, FileSystem::Handle folder) {
    auto names = fileSystem.listFolder(folder);
    if (!names.ok()) {
        return;
    }
    for (const std::string &name : names.value()) {
        const std::optional<pid_t> maker = makerOf(name);
        if (maker && *maker != ::getpid() && ::kill(*maker, 0) != 0 && errno == ESRCH &&
            fileSystem.entryKind(folder, name) == EntryKind::regularFile) {
            (void)::unlinkat(folder, name.c_str(), 0);
        }
    }
}

} // namespace

// A file without a name cannot be linked over another: it is linked under a temporary name and
// renamed over at once, with nothing in between that could end the program but a kill (or the
// power gone). What such a kill leaves goes at the next replacement in the folder.
HostStatus PosixFileSystem::replaceWithNewFile(Handle folder, NewFile &file,
                                               const std::string &name) {
    removeLeftTemporaryNames(*this, folder);
    if (file.temporaryName.empty()) {
        auto named = underTemporaryName([&](const std::string &temporary) {
            return linkUnnamed(file.handle, folder, temporary);
        });
        if (!named.ok()) {
            return HostFailure{named.error()};
        }
        file.temporaryName = std::move(named.value());
    }
    if (::renameat(folder, file.temporaryName.c_str(), folder, name.c_str()) != 0) {
        return lastError();
    }
    file.temporaryName.clear();
    return {};
}

void PosixFileSystem::discardNewFile(Handle folder, const NewFile &file) {
    if (!file.temporaryName.empty()) {
        (void)::unlinkat(folder, file.temporaryName.c_str(), 0);
    }
}

HostResult<FileSystem::Handle> PosixFileSystem::openFile(Handle folder, const std::string &name) {
    return openEntry(folder, name, O_RDWR);
}

HostResult<FileSystem::Handle> PosixFileSystem::openForReading(Handle folder,
                                                               const std::string &name) {
    return openEntry(folder, name, O_RDONLY);
}

namespace {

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

LockDeadline PosixFileSystem::lockDeadlineFromNow() {
    return std::chrono::steady_clock::now() + lockWait_;
}

HostStatus PosixFileSystem::lockFile(Handle handle, LockDeadline deadline,
                                     const std::function<void()> &whileWaiting) {
    for (;;) {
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
    return statusOf(::close(handle));
}

} // namespace console
