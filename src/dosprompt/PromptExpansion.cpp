/*
 * Works out the characters a PROMPT text puts out on a given machine under a given DOS model. The
 * text is first read into commands, then the output of each is appended in order: a code takes its
 * output from the machine, the model or its table entry, and any other command brings its own.
 */
#include "dosprompt/PromptExpansion.hpp"

#include <array>
#include <cstdio>

namespace dosprompt {

namespace {

// Sunday comes first, so a weekday of 3 gives "Wed".
constexpr std::array<std::string_view, 7> weekdayNames = {"Sun", "Mon", "Tue", "Wed",
                                                          "Thu", "Fri", "Sat"};

} // namespace

std::string codeOutput(const DosCodeEntry &entry, const DosMachine &machine, const DosModel &dos) {
    switch (entry.code) {
    case DosCode::time:
        return dosTimeText(machine.now, dos.time);
    case DosCode::date:
        return dosDateText(machine.now, dos.date);
    case DosCode::path:
        // The braces make a string of two characters; parentheses would ask for a run of colons as
        // long as the drive letter's character value. The directory brings its own leading
        // backslash: C and "\DOS" give "C:\DOS".
        return std::string{machine.drive, ':'} + machine.directory;
    case DosCode::version:
        return std::string(dos.versionText);
    case DosCode::drive:
        return std::string(1, machine.drive);
    default:
        return std::string(entry.fixedOutput);
    }
}

std::string commandOutput(const PromptCommand &command, const DosMachine &machine,
                          const DosModel &dos) {
    // The code entry is dereferenced only for a command of the code kind, which must have it set.
    return command.kind == PromptCommandKind::code ? codeOutput(*command.code, machine, dos)
                                                   : command.output;
}

std::string expandPrompt(std::string_view promptText, const DosMachine &machine,
                         const DosModel &dos) {
    std::string output;
    for (const PromptCommand &command : readPrompt(promptText, dos)) {
        output += commandOutput(command, machine, dos);
    }
    return output;
}

std::string dosTimeText(const DosDateTime &moment, TimeForm form) {
    std::array<char, 16> text{};
    // At nine o'clock the first form gives " 9:05:09.42" and the second "9:05:09.42".
    std::snprintf(text.data(), text.size(),
                  form == TimeForm::hourPadded ? "%2d:%02d:%02d.%02d" : "%d:%02d:%02d.%02d",
                  moment.hour, moment.minute, moment.second, moment.hundredths);
    return text.data();
}

std::string dosDateText(const DosDateTime &moment, DateForm form) {
    std::array<char, 32> text{};
    if (form == DateForm::dayMonthYear) {
        std::snprintf(text.data(), text.size(), "%02d-%02d-%04d", moment.day, moment.month,
                      moment.year);
        return text.data();
    }
    // The remainder keeps a weekday of 7 or more within the table, 7 being Sunday again.
    std::snprintf(text.data(), text.size(), "%s %02d-%02d-%04d",
                  std::string(weekdayNames[static_cast<std::size_t>(moment.weekday % 7)]).c_str(),
                  moment.month, moment.day, moment.year);
    return text.data();
}

} // namespace dosprompt
