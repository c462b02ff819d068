#pragma once

#include "console/base/ErrorReport.hpp"
#include "console/files/FileSystem.hpp"

#include <string>
#include <string_view>
#include <variant>

namespace console {

// Where a DOS name lives on the host: the folder that holds it, open, and its entry there (the
// existing one's spelling, or the DOS spelling of a new one). path says where that is, for
// showing; the file is reached through the folder only.
struct HostFile {
    std::string path;
    bool exists = false;
    OpenFolder folder;
    std::string name;
};

// Drive C: on the host: one host directory is its root, and also its current directory. It is
// opened once, when the program starts, and every name is found from that open folder: a
// folder renamed or swapped for a link afterwards, the drive's own included, changes nothing.
// No name leads outside it, neither by ".." nor by a symbolic link: no link below the root is
// ever followed.
class DosDrive {
public:
    // Opens the host directory as the system finds it (links followed, ".." after a link taken
    // as the system takes it); the host's error when it cannot be opened as a directory.
    static HostResult<DosDrive> open(FileSystem &fileSystem, const std::string &hostPath);

    FileSystem &fileSystem() const { return *fileSystem_; }
    // The drive's directory as it was opened, every link resolved: where saved files are shown.
    const std::string &hostPath() const { return hostPath_; }
    FileSystem::Handle root() const { return root_.handle(); }

    // The host file a DOS name stands for, or the error the name gives. An existing entry
    // matches case-insensitively; a missing file gets its upper-case DOS name. A missing
    // directory or a link on the way, or a name that is anything but a regular file (a
    // directory, a link, a device, a FIFO, a socket), gives "Too many files". Opens no file,
    // only the folders on the way; the one that holds the file comes with the answer.
    std::variant<HostFile, ErrorCode> hostFile(std::string_view dosName) const;

private:
    DosDrive(FileSystem &fileSystem, OpenFolder root, std::string hostPath)
        : fileSystem_(&fileSystem), root_(std::move(root)), hostPath_(std::move(hostPath)) {}

    FileSystem *fileSystem_;
    OpenFolder root_;
    std::string hostPath_;
};

// The entry of a folder that a DOS part names, as the drive finds it; none when the folder has
// no such entry, "Too many files" when it cannot be listed.
std::variant<std::optional<std::string>, ErrorCode>
lookUpPart(FileSystem &fileSystem, FileSystem::Handle folder, const std::string &part);

// A host path and an entry in it.
std::string joinedHostPath(const std::string &directory, const std::string &name);

} // namespace console
