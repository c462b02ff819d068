#pragma once

#include "console/files/DosDrive.hpp"
#include "console/files/FileSystem.hpp"

#include <optional>
#include <string>
#include <variant>

namespace cli {

// Why drive C: could not be opened, and the status the program ends with: the command line's
// fault, but for a host that had no file descriptor left to open it with.
struct DriveProblem {
    std::string message;
    int status;
};

// Drive C: for the designer, --explain and --preview: the directory --drive names, else the one
// the program starts in, opened once as the system finds it; or what to say when it cannot be.
std::variant<console::DosDrive, DriveProblem>
openDriveFolder(console::FileSystem &fileSystem, const std::optional<std::string> &drive);

} // namespace cli
