#pragma once

#include "console/base/ErrorReport.hpp"
#include "console/files/FileSystem.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace console {

// A DOS name taken apart: the parts from the root of the drive, "." and ".." resolved, each
// part as DOS spells it (upper case, name at most 8 characters, extension at most 3). The last
// part is the file's own name.
using DosPath = std::vector<std::string>;

// Takes a DOS name apart, or gives the error it raises: "Disk not Ready" for a drive other than
// C:, "Bad file number" for a name that cannot be used: a part longer than 8.3 (never cut to
// fit), a device name (CON, CLOCK$ and the others, with any extension), a character DOS forbids
// (a blank among them) or one of 128 to 255.
std::variant<DosPath, ErrorCode> parseDosName(std::string_view name);

// The entry of a folder that a part of a DOS name stands for: the one spelt exactly so, else
// the first, in sorted order, that DOS's upper case makes so; nothing when none does.
std::optional<std::string> entryMatching(std::vector<std::string> names, const std::string &part);

// Where a DOS name lives on the host: the folder that holds it, open, and its entry there (the
// existing one's spelling, or the DOS spelling of a new one). path says where that is, for
// showing; the file is reached through the folder only.
struct HostFile {
    std::string path;
    bool exists = false;
    OpenFolder folder;
    std::string name;
};

// Drive C: on the host: one host directory is its root, and also its current directory.
// No name leads outside that directory, neither by ".." nor by a symbolic link: no link below
// the root is ever followed.
class DosDrive {
public:
    DosDrive(FileSystem &fileSystem, std::string root);

    // The host file a DOS name stands for, or the error the name gives. An existing entry
    // matches case-insensitively; a missing file gets its upper-case DOS name. A missing
    // directory or a link on the way, or a name that is anything but a regular file (a
    // directory, a link, a device, a FIFO, a socket), gives "Too many files". Opens no file,
    // only the folders on the way; the one that holds the file comes with the answer.
    std::variant<HostFile, ErrorCode> hostFile(std::string_view dosName) const;

private:
    FileSystem &fileSystem_;
    std::string root_;
};

} // namespace console
