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
// Folders are opened and listed without faults, and their opening and closing is not logged.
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
        rename,
        remove,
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
    void addFile(const std::string &path, Bytes bytes = {});
    // An entry that is neither a file nor a directory: a device, a FIFO or a socket.
    void addDevice(const std::string &path);
    void plan(Operation operation, Fault fault) { faults_[operation] = fault; }
    // Called after every write that put all its bytes on the disk.
    void afterEachWrite(std::function<void()> check) { afterWrite_ = std::move(check); }

    bool hasFile(const std::string &path) const { return files_.contains(path); }
    const Bytes &bytes(const std::string &path) const { return files_.at(path); }
    std::vector<std::string> filePaths() const;
    int calls(Operation operation) const;
    // Every call in order, failed ones included.
    const std::vector<Operation> &log() const { return log_; }
    // Files and folders.
    std::size_t openHandles() const { return handles_.size() + folders_.size(); }

    console::HostResult<Handle> openDrive(const std::string &root) override;
    console::HostResult<std::string> canonicalPath(const std::string &path) override;
    console::HostResult<Handle> openFolder(Handle folder, const std::string &name) override;
    console::HostResult<std::vector<std::string>> listFolder(Handle folder) override;
    console::EntryKind entryKind(Handle folder, const std::string &name) override;

    console::HostResult<Handle> createFile(Handle folder, const std::string &name) override;
    console::HostResult<console::CreatedFile> createTemporaryFile(Handle folder) override;
    console::HostResult<Handle> openFile(Handle folder, const std::string &name) override;
    // The fake has no permissions: the same as openFile.
    console::HostResult<Handle> openForReading(Handle folder, const std::string &name) override {
        return openFile(folder, name);
    }
    console::HostStatus renameOver(Handle folder, const std::string &from,
                                   const std::string &to) override;
    console::HostStatus removeFile(Handle folder, const std::string &name) override;
    // The fake has no permissions: nothing to copy.
    console::HostStatus copyPermissions(Handle, Handle) override { return {}; }

    // Nothing else holds a lock here: only a planned fault refuses it.
    console::HostStatus lockFile(Handle handle,
                                 const std::function<void()> &whileWaiting = {}) override;
    // Files keep their names here: nothing renames one while it is open.
    bool stillNamed(Handle, const std::string &, Handle) override { return true; }
    console::HostResult<std::uint64_t> fileLength(Handle handle) override;
    console::HostResult<std::size_t> readAt(Handle handle, std::uint64_t offset,
                                            std::span<std::uint8_t> bytes) override;
    console::HostStatus writeAt(Handle handle, std::uint64_t offset,
                                std::span<const std::uint8_t> bytes) override;
    console::HostStatus truncate(Handle handle, std::uint64_t length) override;
    console::HostStatus sync(Handle handle) override;
    console::HostStatus close(Handle handle) override;

private:
    // Logs the call and gives the planned fault for it, if any.
    std::optional<Fault> call(Operation operation);
    Bytes *fileOf(Handle handle);
    std::optional<std::string> entryPath(Handle folder, const std::string &name) const;
    console::EntryKind kindOf(const std::string &path) const;
    Handle newHandle(const std::string &path);

    std::set<std::string> directories_{"/"};
    std::map<std::string, Bytes> files_;
    std::set<std::string> devices_;
    std::map<Handle, std::string> handles_;
    std::map<Handle, std::string> folders_;
    std::map<Operation, Fault> faults_;
    std::vector<Operation> log_;
    std::function<void()> afterWrite_;
    Handle nextHandle_ = 3;
    int temporaryFiles_ = 0;
};

} // namespace testing_support
