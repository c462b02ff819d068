#pragma once

#include "console/HostFileRewrite.hpp"
#include "dosprompt/DosModel.hpp"

#include <string>
#include <string_view>

namespace builder {

// How the save question and the closing screen name where a line goes into a DOSBox-X
// configuration: "[autoexec] of " and the file's name, where that fits on the question's row
// in characters every screen shows; else "[autoexec] of your DOSBox-X configuration".
std::string autoexecTarget(std::string_view hostPath);

// Adds the PROMPT line to the configuration's [autoexec] section (its PROMPT lines read as the
// DOS the line is for reads them), or ends the program through
// the fatal error report, the file as it was: "Bad file number" for a file that is no text
// configuration, "Disk full" for a section that would overflow DOSBox-X's Z:\AUTOEXEC.BAT,
// "Illegal function call" for a line no configuration line can hold.
void addToAutoexec(console::HostFileRewrite &configuration, std::string_view promptLine,
                   const dosprompt::DosModel &dos);

} // namespace builder
