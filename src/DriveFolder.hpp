#pragma once

#include "console/files/DosDrive.hpp"
#include "console/files/FileSystem.hpp"

#include <optional>
#include <string>
#include <variant>

namespace cli {

// Drive C: for the designer, --explain and --preview: the directory --drive names, else the one
// the program starts in, opened once as the system finds it; or what to say when it cannot be.
std::variant<console::DosDrive, std::string>
openDriveFolder(console::FileSystem &fileSystem, const std::optional<std::string> &drive);

} // namespace cli
