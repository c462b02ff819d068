#pragma once

#include "Bytes.hpp"
#include "console/files/FileSystem.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// An in-memory file system of directories, files and devices (no links), with faults that a test
// plans: the host errors a real disk gives only when it is write-protected, gone or broken.
// Files are kept apart from their names, as on a real disk: a file may have no name (a new file
// not yet linked in), and a handle stays on its file whatever is renamed. Each file has a write
// cache: what was written since its last sync may be lost, in any part, by a crash, while names
// change at once. Folders are opened and listed without faults, and their opening and closing is
// not logged.
class FakeFileSystem final : public console::FileSystem {
public:
    enum class Operation {
        create,
        open,
        lock,
        length,
        read,
        write,
        truncate,
        link,
        rename,
        permissions,
        sync,
        close
    };

    // Calls first, first + 1, ... of the operation fail with the error; times < 0 means every
    // call from first on. A failing write first puts partialBytes of its bytes on the disk.
    struct Fault {
        console::HostError error = 0;
        int first = 0;
        int times = -1;
        std::size_t partialBytes = 0;
    };

    // The root directory "/" always exists.
    void addDirectory(const std::string &path);
    // A file as a crash leaves it: all its bytes on the disk.
    void addFile(const std::string &path, Bytes bytes = {});
    // An entry that is neither a file nor a directory: a device, a FIFO or a socket.
    void addDevice(const std::string &path);
    void plan(Operation operation, Fault fault) { faults_[operation] = fault; }
    // Called after every call that reaches a file (the failed ones included).
    void afterEachCall(std::function<void()> check) { afterCall_ = std::move(check); }

    bool hasFile(const std::string &path) const { return names_.contains(path); }
    // What a read of the named file gives now.
    const Bytes &bytes(const std::string &path) const;
    // Every content the named file may have after a crash now: its synced bytes with any part
    // of what was written since lost (nothing of a file the name does not stand for).
    std::vector<Bytes> contentsAfterACrash(const std::string &path) const;
    std::vector<std::string> filePaths() const;
    int calls(Operation operation) const;
    // Every call in order, failed ones included.
    const std::vector<Operation> &log() const { return log_; }
    // Files and folders, but for the drive's own folder, which stays open for the whole run.
    std::size_t openHandles() const { return handles_.size() + folders_.size() - drives_.size(); }

    console::HostResult<Handle> openDrive(const std::string &root) override;
    console::HostResult<std::string> canonicalPath(const std::string &path) override;
    console::HostResult<std::string> folderPath(Handle folder) override;
    console::HostResult<Handle> openFolder(Handle folder, const std::string &name) override;
    console::HostResult<std::vector<std::string>> listFolder(Handle folder) override;
    console::EntryKind entryKind(Handle folder, const std::string &name) override;

    console::HostResult<Handle> createFile(Handle folder, const std::string &name) override;
    console::HostResult<console::NewFile> createNewFile(Handle folder) override;
    console::HostStatus linkNewFile(Handle folder, console::NewFile &file,
                                    const std::string &name) override;
    console::HostStatus replaceWithNewFile(Handle folder, console::NewFile &file,
                                           const std::string &name) override;
    void discardNewFile(Handle, const console::NewFile &) override {}
    console::HostResult<Handle> openFile(Handle folder, const std::string &name) override;
    // The fake has no permissions: the same as openFile.
    console::HostResult<Handle> openForReading(Handle folder, const std::string &name) override {
        return openFile(folder, name);
    }
    // The fake has no permissions: nothing to copy, but the call may fail as planned.
    console::HostStatus copyPermissions(Handle from, Handle to) override;

    console::LockDeadline lockDeadlineFromNow() override;
    // Nothing else holds a lock here: only a planned fault refuses it.
    console::HostStatus lockFile(Handle handle, console::LockDeadline deadline,
                                 const std::function<void()> &whileWaiting = {}) override;
    bool stillNamed(Handle folder, const std::string &name, Handle handle) override;
    console::HostResult<std::uint64_t> fileLength(Handle handle) override;
    console::HostResult<std::size_t> readAt(Handle handle, std::uint64_t offset,
                                            std::span<std::uint8_t> bytes) override;
    console::HostStatus writeAt(Handle handle, std::uint64_t offset,
                                std::span<const std::uint8_t> bytes) override;
    console::HostStatus truncate(Handle handle, std::uint64_t length) override;
    console::HostStatus sync(Handle handle) override;
    console::HostStatus close(Handle handle) override;

private:
    // A change not yet synced: bytes written at an offset, or a new length.
    struct Unsynced {
        std::uint64_t offset = 0;
        Bytes bytes;
        std::optional<std::uint64_t> length;
    };
    struct File {
        Bytes bytes;
        Bytes synced;
        std::vector<Unsynced> unsynced;
    };
    using FileId = int;

    // Logs the call and gives the planned fault for it, if any.
    std::optional<Fault> call(Operation operation);
    void called();
    File *fileOf(Handle handle);
    std::optional<std::string> entryPath(Handle folder, const std::string &name) const;
    console::EntryKind kindOf(const std::string &path) const;
    Handle newHandle(FileId file);
    console::HostResult<Handle> openDirectory(const std::string &path);
    FileId newFile(Bytes bytes);
    // Forgets a file that neither a name nor a handle stands for.
    void dropIfUnused(FileId file);

    std::set<std::string> directories_{"/"};
    std::map<std::string, FileId> names_;
    std::map<FileId, File> files_;
    std::set<std::string> devices_;
    std::map<Handle, FileId> handles_;
    std::map<Handle, std::string> folders_;
    std::map<Operation, Fault> faults_;
    std::vector<Operation> log_;
    std::function<void()> afterCall_;
    // The folders opened as a drive, not from another folder.
    std::set<Handle> drives_;
    Handle nextHandle_ = 3;
    FileId nextFile_ = 1;
};

} // namespace testing_support
