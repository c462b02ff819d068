#pragma once

#include "console/files/DosDrive.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dosprompt {

// Why a host path gives no file to read, as the end of a message after the quoted path: "is a
// directory, not a file" (a FIFO, a device, a socket), "is a link that leads nowhere";
// nothing for a regular file or a missing entry. Links are followed.
std::optional<std::string> refusedHostEntry(const std::string &path);

// Why a DOS name on the drive gives no file though something may stand there, as the end of a
// message after the quoted name: "is a directory, not a file", "leads outside drive C: through
// a link" and the like; nothing when there is simply no such entry. Looks up each part as the
// drive does (its own spelling first, then in any case) and only looks.
std::optional<std::string> refusedEntry(const console::DosDrive &drive, std::string_view dosName);

} // namespace dosprompt
