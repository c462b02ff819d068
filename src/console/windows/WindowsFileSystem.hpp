#pragma once

#include "console/files/FileSystem.hpp"

#include <chrono>

namespace console {

// The host's own file system on Windows.
class WindowsFileSystem final : public FileSystem {
public:
    // How long lockFile waits for another designer to finish with the file.
    static constexpr std::chrono::milliseconds defaultLockWait{5000};

    explicit WindowsFileSystem(std::chrono::milliseconds lockWait = defaultLockWait)
        : lockWait_(lockWait) {}

    HostResult<Handle> openDrive(const std::string &root) override;
    HostResult<std::string> canonicalPath(const std::string &path) override;
    HostResult<Handle> openFolder(Handle folder, const std::string &name) override;
    HostResult<std::vector<std::string>> listFolder(Handle folder) override;
    EntryKind entryKind(Handle folder, const std::string &name) override;

    HostResult<Handle> createFile(Handle folder, const std::string &name) override;
    HostResult<CreatedFile> createTemporaryFile(Handle folder) override;
    HostResult<Handle> openFile(Handle folder, const std::string &name) override;
    HostResult<Handle> openForReading(Handle folder, const std::string &name) override;
    HostStatus renameOver(Handle folder, const std::string &from, const std::string &to) override;
    HostStatus removeFile(Handle folder, const std::string &name) override;
    HostStatus copyPermissions(Handle from, Handle to) override;

    HostStatus lockFile(Handle handle, const std::function<void()> &whileWaiting = {}) override;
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
