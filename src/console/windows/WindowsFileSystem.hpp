#pragma once

#include "console/files/FileSystem.hpp"

#include <chrono>
#include <map>
#include <string>
#include <windows.h>

namespace console {

// The host's own file system on Windows. Handles are the program's numbers for Windows' own.
// A folder is held open from the moment it is opened, and while it is, it cannot be renamed or
// removed, nor can a folder above it: a path below it always leads to it. Entries are opened
// without following a reparse point (a symbolic link, a junction, a mount point), and one that
// is a reparse point, or no file on a disk, is refused.
class WindowsFileSystem final : public FileSystem {
public:
    // How long lockFile waits for another designer to finish with the file.
    static constexpr std::chrono::milliseconds defaultLockWait{5000};

    explicit WindowsFileSystem(std::chrono::milliseconds lockWait = defaultLockWait)
        : lockWait_(lockWait) {}

    HostResult<Handle> openDrive(const std::string &root) override;
    HostResult<std::string> canonicalPath(const std::string &path) override;
    HostResult<std::string> folderPath(Handle folder) override;
    HostResult<Handle> openFolder(Handle folder, const std::string &name) override;
    HostResult<std::vector<std::string>> listFolder(Handle folder) override;
    EntryKind entryKind(Handle folder, const std::string &name) override;

    HostResult<Handle> createFile(Handle folder, const std::string &name) override;
    // A new file on Windows has a temporary name, and is deleted with its last handle, whatever
    // ends the program, until it takes its own name.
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
    struct OpenEntry {
        HANDLE handle;
        std::wstring path; // for a folder, what the names in it are appended to
    };
    Handle keep(HANDLE handle, std::wstring path);
    const OpenEntry *find(Handle handle) const;
    HANDLE handleOf(Handle handle) const;
    // The full path of the entry in the folder; empty when either is not there.
    std::wstring pathIn(Handle folder, const std::string &name) const;
    HostResult<Handle> openEntry(Handle folder, const std::string &name, DWORD access,
                                 DWORD disposition);
    // Closes the program's handles of the file under the path; the numbers stay until closed.
    void letGoOfOpenFile(const std::wstring &path);
    // Gives the new file the name, replacing what had it or not.
    HostStatus nameNewFile(Handle folder, NewFile &file, const std::string &name, bool replace);

    std::chrono::milliseconds lockWait_;
    std::map<Handle, OpenEntry> open_;
    Handle nextHandle_ = 1;
};

} // namespace console
