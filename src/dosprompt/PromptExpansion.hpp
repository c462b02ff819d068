#pragma once

#include "dosprompt/DosClock.hpp"
#include "dosprompt/DosModel.hpp"
#include "dosprompt/PromptReading.hpp"

#include <string>
#include <string_view>

namespace dosprompt {

// What the prompt codes read from the machine they run on.
struct DosMachine {
    DosDateTime now;
    char drive = 'C';
    // The current directory of the drive, from its root.
    std::string directory = "\\";
};

// What the command interpreter writes for a code: the machine's time, date, drive and path or
// version where the code shows one, else the code's fixed characters.
std::string codeOutput(const DosCodeEntry &entry, const DosMachine &machine,
                       const DosModel &dos = msDos);
// What it writes for a command of the reading.
std::string commandOutput(const PromptCommand &command, const DosMachine &machine,
                          const DosModel &dos = msDos);

// The characters the command interpreter writes for a PROMPT text: every code expanded, an
// unknown code and a "$" at the very end dropped, everything else as it is.
std::string expandPrompt(std::string_view promptText, const DosMachine &machine,
                         const DosModel &dos = msDos);

// The time as $T shows it: 24 hours, the hour padded with a blank, "14:05:09.42".
// In DOSBox-X the hour is not padded.
std::string dosTimeText(const DosDateTime &moment, TimeForm form = TimeForm::hourPadded);
// The date as $D shows it in the United States form: "Wed 12-23-2026".
// In DOSBox-X it is day, month and year, without the weekday: "23-12-2026".
std::string dosDateText(const DosDateTime &moment, DateForm form = DateForm::weekdayMonthDayYear);

} // namespace dosprompt
