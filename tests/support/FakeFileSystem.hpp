#pragma once

#include "Bytes.hpp"
#include "console/files/FileSystem.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// An in-memory file system of directories, files and devices (no links), with faults that a test
// plans: the host errors a real disk gives only when it is write-protected, gone or broken.
class FakeFileSystem final : public console::FileSystem {
public:
    enum class Operation { create, open, length, read, write, truncate, remove, sync, close };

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

    bool hasFile(const std::string &path) const { return files_.contains(path); }
    const Bytes &bytes(const std::string &path) const { return files_.at(path); }
    std::vector<std::string> filePaths() const;
    int calls(Operation operation) const;
    // Every call in order, failed ones included.
    const std::vector<Operation> &log() const { return log_; }
    std::size_t openHandles() const { return handles_.size(); }

    console::HostError listDirectory(const std::string &directory,
                                     std::vector<std::string> &names) override;
    console::HostError canonicalPath(const std::string &path, std::string &canonical) override;
    console::EntryKind entryKind(const std::string &path) override;

    console::HostError createFile(const std::string &path, Handle &handle) override;
    console::HostError openFile(const std::string &path, Handle &handle) override;
    // The fake has no permissions: the same as openFile.
    console::HostError openForReading(const std::string &path, Handle &handle) override {
        return openFile(path, handle);
    }
    console::HostError fileLength(Handle handle, std::uint64_t &length) override;
    console::HostError readAt(Handle handle, std::uint64_t offset, std::span<std::uint8_t> bytes,
                              std::size_t &count) override;
    console::HostError writeAt(Handle handle, std::uint64_t offset,
                               std::span<const std::uint8_t> bytes) override;
    console::HostError truncate(Handle handle, std::uint64_t length) override;
    console::HostError removeFile(const std::string &path) override;
    console::HostError sync(Handle handle) override;
    console::HostError close(Handle handle) override;

private:
    // Logs the call and gives the planned fault for it, if any.
    std::optional<Fault> call(Operation operation);
    Bytes *fileOf(Handle handle);
    Handle newHandle(const std::string &path);

    std::set<std::string> directories_{"/"};
    std::map<std::string, Bytes> files_;
    std::set<std::string> devices_;
    std::map<Handle, std::string> handles_;
    std::map<Operation, Fault> faults_;
    std::vector<Operation> log_;
    Handle nextHandle_ = 3;
};

} // namespace testing_support
