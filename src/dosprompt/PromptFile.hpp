#pragma once

#include "console/files/DosDrive.hpp"
#include "console/files/FileSystem.hpp"
#include "dosprompt/PromptLine.hpp"

#include <string>
#include <string_view>
#include <variant>

namespace dosprompt {

// The batch file the modes read when none is named.
inline constexpr std::string_view startupBatchFile = "\\AUTOEXEC.BAT";

// Why a batch file gives no prompt, in one line.
struct PromptFileProblem {
    std::string message;
    bool noSuchFile = false; // the name gives no file to read, whatever stands there
};

// How a DOS name and a host path are shown in what is said of them: in quotes, control
// characters as ^X (a DOS name's code page characters as their glyphs).
std::string shownName(std::string_view dosName);
std::string shownHostPath(std::string_view hostPath);

// The prompt in force after the named batch file on the drive has run in the DOS; the name
// follows the designer's DOS name rules. Only reads.
std::variant<PromptLine, PromptFileProblem> loadPromptLine(const console::DosDrive &drive,
                                                           std::string_view dosName,
                                                           const DosModel &dos = msDos);

// The regular file a host path names, its folder held open; or why there is no such file.
std::variant<console::HostFile, PromptFileProblem> openHostFile(console::FileSystem &fileSystem,
                                                                const std::string &hostPath);

// The prompt in force after the batch file at a host path has run. Only reads.
std::variant<PromptLine, PromptFileProblem> loadHostPromptLine(console::FileSystem &fileSystem,
                                                               const std::string &hostPath,
                                                               const DosModel &dos = msDos);

} // namespace dosprompt
