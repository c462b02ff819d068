#pragma once

#include "dosprompt/AnsiCommands.hpp"
#include "dosprompt/DosCodes.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dosprompt {

// The DOSes a saved line is meant for.
enum class DosName { msdos, dosBoxX, freeDos };

// What the command interpreter skips between PROMPT and its text.
enum class LeadingDelimiters {
    allSkipped,       // every blank, tab, "=", "," and ";"
    oneSkipped,       // the one character after the word ("PROMPT," is not the command)
    blanksThenEquals, // blanks, then one "=" and the blanks after it
};

// What a batch-file line longer than the DOS keeps does.
enum class PastLineLimit {
    cut,           // the rest of the line is lost, the file goes on
    fileAbandoned, // "Line too long": the rest of the batch file is not run
};

enum class TimeForm { hourPadded, hourUnpadded };
enum class DateForm { weekdayMonthDayYear, dayMonthYear };

// One DOS as far as a PROMPT line goes: its command interpreter's codes and what they show,
// how it reads the PROMPT command and a batch-file line, and its console driver.
struct DosModel {
    DosName name;
    std::string_view option; // as --dos names it
    std::string_view title;  // as what is said of it names it
    std::span<const DosCodeEntry> codes;
    const ConsoleDriver *driver;
    std::string_view versionText; // what $V shows
    TimeForm time;
    DateForm date;
    LeadingDelimiters leadingDelimiters;
    bool trailingBlanksDropped;
    bool helpSwitchAnywhere;    // "/?" anywhere in the text shows PROMPT's help instead
    bool variablesInPrompt;     // %NAME% is expanded again, and a lone "%" dropped, as it shows
    bool endOfFileByteEndsFile; // else a 1A is read as any other character
    std::uint64_t keptLineLength;
    PastLineLimit pastLineLimit;
    std::string_view startupFile; // where the user's start-up lines go
};

// MS-DOS 6.22's COMMAND.COM with ANSI.SYS (its documentation: a batch-file line is read into
// a buffer of 128 bytes with its carriage return).
inline constexpr DosModel msDos{DosName::msdos,
                                "msdos",
                                "MS-DOS 6.22",
                                dosCodes,
                                &ansiSys,
                                "MS-DOS Version 6.22",
                                TimeForm::hourPadded,
                                DateForm::weekdayMonthDayYear,
                                LeadingDelimiters::allSkipped,
                                false,
                                false,
                                false,
                                true,
                                127,
                                PastLineLimit::cut,
                                "\\AUTOEXEC.BAT"};

// DOSBox-X's shell and console. Its source: src/shell/shell_misc.cpp (ShowPrompt: the codes,
// $T's hour unpadded, $D day-month-year), src/shell/shell.cpp and shell_cmds.cpp (DoCommand
// trims the line's ends and splits the word off at a blank or "="; CMD_PROMPT skips the one
// character after it; HELP takes "/?" anywhere), src/shell/shell_batch.cpp (ReadLine keeps
// 4094 characters of a line, CMD_MAXLINE 4096) and src/dos/dev_con.h (the console). $V shows
// "DOSBox-X version %s. Reported DOS version %d.%d." with the build's VERSION and the DOS
// version it reports ([dos] ver, 5.0 by default): here as the DOSBox-X the tests run shows it,
// whose VERSION is "jsdos" (a release build shows its release, such as 2025.02.01).
inline constexpr DosModel dosBoxX{DosName::dosBoxX,
                                  "dosbox-x",
                                  "DOSBox-X",
                                  dosBoxXCodes,
                                  &dosBoxXConsole,
                                  "DOSBox-X version jsdos. Reported DOS version 5.0.",
                                  TimeForm::hourUnpadded,
                                  DateForm::dayMonthYear,
                                  LeadingDelimiters::oneSkipped,
                                  true,
                                  true,
                                  false,
                                  true,
                                  4094,
                                  PastLineLimit::cut,
                                  "[autoexec]"};

// FreeDOS's shell, FreeCOM, with NANSI.SYS. Its source: lib/prprompt.c (displayPrompt: the
// codes, and %NAME% expanded again), cmd/prompt.c (cmd_prompt: an "=" and blanks skipped, no
// trailing blank dropped), shell/batch.c with lib/txtlend.c (readbatchline: a line and its
// line end must fit 255 bytes, MAX_INTERNAL_COMMAND_SIZE 256, else "Line too long" and the
// batch file is left; getbline reads up to the line feed, a 1A being any other byte). $V
// prints "%s v%s" with shellname "FreeCom" and shellver, FREECOM_VERSION and the compiler and
// swapping of the build (shell/ver.c): FreeDOS 1.4's FreeCOM 0.86, built with Open Watcom with
// XMS swapping.
inline constexpr DosModel freeDos{DosName::freeDos,
                                  "freedos",
                                  "FreeDOS",
                                  freeDosCodes,
                                  &nansiSys,
                                  "FreeCom v0.86 - WATCOMC - XMS_Swap",
                                  TimeForm::hourPadded,
                                  DateForm::weekdayMonthDayYear,
                                  LeadingDelimiters::blanksThenEquals,
                                  false,
                                  false,
                                  true,
                                  false,
                                  253,
                                  PastLineLimit::fileAbandoned,
                                  "FDAUTO.BAT"};

inline constexpr std::array<const DosModel *, 3> dosModels{&msDos, &dosBoxX, &freeDos};

// The model --dos names; nothing for a name it does not know.
const DosModel *dosModelNamed(std::string_view option);

} // namespace dosprompt
