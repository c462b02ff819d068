#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace console {

// An errno value from the host; 0 when the call succeeded.
using HostError = int;

// What createFile and openFile give for an entry that is not a regular file (a device, a FIFO,
// a socket): such an entry is never opened for writing.
inline constexpr HostError notARegularFile = ENOTSUP;

// What a path leads to, links followed.
enum class EntryKind { missing, directory, regularFile, other };

// The little of the host's file system that the text files need. Paths are host paths; every
// call that can fail gives the errno value, so that the caller can tell the faults apart.
class FileSystem {
public:
    using Handle = int;

    virtual ~FileSystem() = default;

    // The names in a directory, without "." and "..".
    [[nodiscard]] virtual HostError listDirectory(const std::string &directory,
                                                  std::vector<std::string> &names) = 0;
    // The absolute path with every symbolic link, "." and ".." resolved; fails when nothing
    // exists there (a dangling link included).
    [[nodiscard]] virtual HostError canonicalPath(const std::string &path,
                                                  std::string &canonical) = 0;
    virtual EntryKind entryKind(const std::string &path) = 0;

    // Creates the file, or empties it when it exists; opened for writing. Fails at once, and
    // empties nothing, when the entry is not a regular file.
    [[nodiscard]] virtual HostError createFile(const std::string &path, Handle &handle) = 0;
    // Opens an existing regular file for reading and writing, keeping its contents; fails at
    // once for any other entry.
    [[nodiscard]] virtual HostError openFile(const std::string &path, Handle &handle) = 0;
    // Opens an existing regular file for reading only, on the same terms.
    [[nodiscard]] virtual HostError openForReading(const std::string &path, Handle &handle) = 0;
    [[nodiscard]] virtual HostError fileLength(Handle handle, std::uint64_t &length) = 0;
    // Reads up to bytes.size() bytes; count is less only at the end of the file.
    [[nodiscard]] virtual HostError readAt(Handle handle, std::uint64_t offset,
                                           std::span<std::uint8_t> bytes, std::size_t &count) = 0;
    // Writes all the bytes, or fails.
    [[nodiscard]] virtual HostError writeAt(Handle handle, std::uint64_t offset,
                                            std::span<const std::uint8_t> bytes) = 0;
    [[nodiscard]] virtual HostError truncate(Handle handle, std::uint64_t length) = 0;
    // Removes the file's name from its directory.
    [[nodiscard]] virtual HostError removeFile(const std::string &path) = 0;
    // Returns once the file's data is on the disk.
    [[nodiscard]] virtual HostError sync(Handle handle) = 0;
    // The handle is gone afterwards, whether or not the close succeeded.
    [[nodiscard]] virtual HostError close(Handle handle) = 0;
};

// The host's own file system, through POSIX calls.
class PosixFileSystem final : public FileSystem {
public:
    HostError listDirectory(const std::string &directory, std::vector<std::string> &names) override;
    HostError canonicalPath(const std::string &path, std::string &canonical) override;
    EntryKind entryKind(const std::string &path) override;

    HostError createFile(const std::string &path, Handle &handle) override;
    HostError openFile(const std::string &path, Handle &handle) override;
    HostError openForReading(const std::string &path, Handle &handle) override;
    HostError fileLength(Handle handle, std::uint64_t &length) override;
    HostError readAt(Handle handle, std::uint64_t offset, std::span<std::uint8_t> bytes,
                     std::size_t &count) override;
    HostError writeAt(Handle handle, std::uint64_t offset,
                      std::span<const std::uint8_t> bytes) override;
    HostError truncate(Handle handle, std::uint64_t length) override;
    HostError removeFile(const std::string &path) override;
    HostError sync(Handle handle) override;
    HostError close(Handle handle) override;
};

} // namespace console
