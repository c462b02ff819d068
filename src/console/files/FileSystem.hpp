#pragma once

#include "console/files/HostResult.hpp"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace console {

// What the file calls give for an entry that is not a regular file (a device, a FIFO, a socket,
// a symbolic link): such an entry is never opened.
inline constexpr HostError notARegularFile = ENOTSUP;
// What lockFile gives when another process keeps the file locked for longer than it waits.
inline constexpr HostError fileLockedElsewhere = EWOULDBLOCK;

// What an entry of a folder is, a symbolic link not followed.
enum class EntryKind { missing, directory, regularFile, symbolicLink, other };

// A new file that the name it is meant for does not stand for yet: it has no name at all, or,
// where the host cannot make such a file, a name no DOS name can be.
struct NewFile {
    int handle = -1;
    // Empty while the file has no name.
    std::string temporaryName;
};

// When a wait for another designer's lock gives up.
using LockDeadline = std::chrono::steady_clock::time_point;

// The little of the host's file system that the text files need. Entries are reached from an
// open folder, one name at a time, and no call ever follows a symbolic link below the drive's
// root: a folder once open stays the folder it was, whatever is renamed meanwhile.
class FileSystem {
public:
    using Handle = int;

    virtual ~FileSystem() = default;

    // The drive's root directory, given as a host path (links in that path are the user's own
    // and are followed, and ".." after a link leads where the system takes it), and where a
    // host path is with every link resolved.
    virtual HostResult<Handle> openDrive(const std::string &root) = 0;
    virtual HostResult<std::string> canonicalPath(const std::string &path) = 0;
    // Where an open folder is on the host, every link resolved.
    virtual HostResult<std::string> folderPath(Handle folder) = 0;
    // A directory in the folder; a symbolic link there is refused (ELOOP or ENOTDIR).
    virtual HostResult<Handle> openFolder(Handle folder, const std::string &name) = 0;
    // The names in a folder, without "." and "..".
    virtual HostResult<std::vector<std::string>> listFolder(Handle folder) = 0;
    virtual EntryKind entryKind(Handle folder, const std::string &name) = 0;

    // Creates a new empty regular file, opened for reading and writing; fails (EEXIST) when the
    // name is taken, whatever by.
    virtual HostResult<Handle> createFile(Handle folder, const std::string &name) = 0;
    // Creates a new empty file in the folder, opened for reading and writing, that no DOS name
    // stands for: it takes its name only through linkNewFile or replaceWithNewFile, and until
    // then no end of the program leaves it behind (where it had to get a temporary name, the
    // name goes with discardNewFile).
    virtual HostResult<NewFile> createNewFile(Handle folder) = 0;
    // Gives the new file the name; fails with EEXIST, changing nothing, when the name is taken.
    virtual HostStatus linkNewFile(Handle folder, NewFile &file, const std::string &name) = 0;
    // Gives the new file the name in one step: whatever had that name is gone.
    virtual HostStatus replaceWithNewFile(Handle folder, NewFile &file,
                                          const std::string &name) = 0;
    // Removes the temporary name of a new file that never took its own; closes nothing.
    virtual void discardNewFile(Handle folder, const NewFile &file) = 0;
    // Opens an existing regular file for reading and writing, keeping its contents; fails at
    // once for any other entry.
    virtual HostResult<Handle> openFile(Handle folder, const std::string &name) = 0;
    // Opens an existing regular file for reading only, on the same terms.
    virtual HostResult<Handle> openForReading(Handle folder, const std::string &name) = 0;
    // Gives the file "to" the permission bits, the access control list and the extended
    // attributes of the file "from", and its owner and group where the process may; fails when
    // any of the rest cannot be given.
    virtual HostStatus copyPermissions(Handle from, Handle to) = 0;

    // When a wait for a lock that starts now gives up: a few seconds from now.
    virtual LockDeadline lockDeadlineFromNow() = 0;
    // Locks the open file against every other designer until it is closed; waits until the
    // deadline for one that holds it, calling whileWaiting now and then, then fails with
    // fileLockedElsewhere. Past the deadline it still takes a lock that is free.
    virtual HostStatus lockFile(Handle handle, LockDeadline deadline,
                                const std::function<void()> &whileWaiting = {}) = 0;
    // Whether the name in the folder still stands for the open file: not when the file was
    // renamed over or removed since it was opened.
    virtual bool stillNamed(Handle folder, const std::string &name, Handle handle) = 0;
    virtual HostResult<std::uint64_t> fileLength(Handle handle) = 0;
    // Reads up to bytes.size() bytes and gives how many; fewer only at the end of the file.
    virtual HostResult<std::size_t> readAt(Handle handle, std::uint64_t offset,
                                           std::span<std::uint8_t> bytes) = 0;
    // Writes all the bytes, or fails.
    virtual HostStatus writeAt(Handle handle, std::uint64_t offset,
                               std::span<const std::uint8_t> bytes) = 0;
    virtual HostStatus truncate(Handle handle, std::uint64_t length) = 0;
    // Returns once the file's data is on the disk.
    virtual HostStatus sync(Handle handle) = 0;
    // The handle is gone afterwards, whether or not the close succeeded. Also closes folders.
    virtual HostStatus close(Handle handle) = 0;
};

// An open folder, closed when this ends.
class OpenFolder {
public:
    OpenFolder() = default;
    OpenFolder(FileSystem &fileSystem, FileSystem::Handle handle)
        : fileSystem_(&fileSystem), handle_(handle) {}
    OpenFolder(OpenFolder &&other) noexcept
        : fileSystem_(std::exchange(other.fileSystem_, nullptr)), handle_(other.handle_) {}
    OpenFolder &operator=(OpenFolder &&other) noexcept {
        if (this != &other) {
            reset();
            fileSystem_ = std::exchange(other.fileSystem_, nullptr);
            handle_ = other.handle_;
        }
        return *this;
    }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder() { reset(); }

    FileSystem::Handle handle() const { return handle_; }

private:
    void reset() {
        if (fileSystem_ != nullptr) {
            (void)fileSystem_->close(handle_);
            fileSystem_ = nullptr;
        }
    }

    FileSystem *fileSystem_ = nullptr;
    FileSystem::Handle handle_ = -1;
};

// The host's own file system, through POSIX calls.
class PosixFileSystem final : public FileSystem {
public:
    // How long lockFile waits for another designer to finish with the file.
    static constexpr std::chrono::milliseconds defaultLockWait{5000};

    explicit PosixFileSystem(std::chrono::milliseconds lockWait = defaultLockWait)
        : lockWait_(lockWait) {}

    HostResult<Handle> openDrive(const std::string &root) override;
    HostResult<std::string> canonicalPath(const std::string &path) override;
    HostResult<std::string> folderPath(Handle folder) override;
    HostResult<Handle> openFolder(Handle folder, const std::string &name) override;
    HostResult<std::vector<std::string>> listFolder(Handle folder) override;
    EntryKind entryKind(Handle folder, const std::string &name) override;

    HostResult<Handle> createFile(Handle folder, const std::string &name) override;
    HostResult<NewFile> createNewFile(Handle folder) override;
    HostStatus linkNewFile(Handle folder, NewFile &file, const std::string &name) override;
    HostStatus replaceWithNewFile(Handle folder, NewFile &file, const std::string &name) override;
    void discardNewFile(Handle folder, const NewFile &file) override;
    HostResult<Handle> openFile(Handle folder, const std::string &name) override;
    HostResult<Handle> openForReading(Handle folder, const std::string &name) override;
    HostStatus copyPermissions(Handle from, Handle to) override;

    LockDeadline lockDeadlineFromNow() override;
    HostStatus lockFile(Handle handle, LockDeadline deadline,
                        const std::function<void()> &whileWaiting = {}) override;
    bool stillNamed(Handle folder, const std::string &name, Handle handle) override;
    HostResult<std::uint64_t> fileLength(Handle handle) override;
    HostResult<std::size_t> readAt(Handle handle, std::uint64_t offset,
                                   std::span<std::uint8_t> bytes) override;
    HostStatus writeAt(Handle handle, std::uint64_t offset,
                       std::span<const std::uint8_t> bytes) override;
    HostStatus truncate(Handle handle, std::uint64_t length) override;
    HostStatus sync(Handle handle) override;
    HostStatus close(Handle handle) override;

private:
    std::chrono::milliseconds lockWait_;
};

} // namespace console
