#pragma once

#include "dosprompt/DosModel.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace dosprompt {

// How many bytes DOSBox-X's Z:\AUTOEXEC.BAT can hold (AUTOEXEC_SIZE in its include/shell.h).
// AutoexecObject::CreateAutoexec (src/shell/shell.cpp) stops DOSBox-X at start with
// "SYSTEM:Autoexec.bat file overflow" when a line, its CR LF and the closing NUL would not fit.
inline constexpr std::size_t dosboxXAutoexecCapacity = 4096;

// The line DOSBox-X writes into Z:\AUTOEXEC.BAT ahead of the [autoexec] section with its
// default [sblaster] and [midi] settings (src/hardware/sblaster.cpp). Its count there takes
// the NUL that ends the stream it is made in, and its CR LF.
inline constexpr std::string_view dosboxXDefaultBlasterLine = "@SET BLASTER=A220 I7 D1 H5 P330 T6";
inline constexpr std::size_t dosboxXDefaultLinesSize = dosboxXDefaultBlasterLine.size() + 1 + 2;

// The most bytes the [autoexec] section may take in Z:\AUTOEXEC.BAT (its lines with their
// CR LF): what is left beside DOSBox-X's own default line and the closing NUL.
inline constexpr std::size_t autoexecSectionLimit =
    dosboxXAutoexecCapacity - dosboxXDefaultLinesSize - 1;

// Why a PROMPT line cannot go into a configuration.
enum class AutoexecRefusal {
    notText,     // not a configuration DOSBox-X reads as text
    sectionFull, // the section would pass autoexecSectionLimit
    notOneLine,  // the line holds a byte that would end it or be trimmed off it
};

// The PROMPT line as a line of the configuration, which DOSBox-X trims at both ends: every
// blank the prompt text ends with is written as $s, which shows a blank. A line holding a line
// end or a NUL, or whose text ends in a tab or form feed, has no such form.
std::variant<std::string, AutoexecRefusal> configurationLine(std::string_view promptLine);

// The configuration with the PROMPT line added to its [autoexec] section: right after the
// section's last PROMPT command (as the DOS the line is for reads one), so that the new one is
// in force after it; else after the
// section's last command, or before it where that is an "exit"; in a section without commands
// right after its "[autoexec]"; in a file without the section at its end, in a new one. The
// line ends as the file's lines end; every other byte of the file is kept.
std::variant<std::string, AutoexecRefusal> withPromptLine(std::string_view configuration,
                                                          std::string_view promptLine,
                                                          const DosModel &dos = dosBoxX);

} // namespace dosprompt
