#pragma once

#include "console/base/ErrorReport.hpp"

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

} // namespace console
