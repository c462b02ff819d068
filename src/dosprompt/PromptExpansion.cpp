#include "dosprompt/PromptExpansion.hpp"

#include <array>
#include <cstdio>

namespace dosprompt {

namespace {

constexpr std::array<std::string_view, 7> weekdayNames = {"Sun", "Mon", "Tue", "Wed",
                                                          "Thu", "Fri", "Sat"};

} // namespace

std::string codeOutput(const DosCodeEntry &entry, const DosMachine &machine) {
    switch (entry.code) {
    case DosCode::time:
        return dosTimeText(machine.now);
    case DosCode::date:
        return dosDateText(machine.now);
    case DosCode::path:
        return std::string{machine.drive, ':'} + machine.directory;
    case DosCode::version:
        return machine.versionText;
    case DosCode::drive:
        return std::string(1, machine.drive);
    default:
        return std::string(entry.fixedOutput);
    }
}

std::string commandOutput(const PromptCommand &command, const DosMachine &machine) {
    return command.kind == PromptCommandKind::code ? codeOutput(*command.code, machine)
                                                   : command.output;
}

std::string expandPrompt(std::string_view promptText, const DosMachine &machine) {
    std::string output;
    for (const PromptCommand &command : readPrompt(promptText)) {
        output += commandOutput(command, machine);
    }
    return output;
}

std::string dosTimeText(const DosDateTime &moment) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%2d:%02d:%02d.%02d", moment.hour, moment.minute,
                  moment.second, moment.hundredths);
    return text.data();
}

std::string dosDateText(const DosDateTime &moment) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%s %02d-%02d-%04d",
                  std::string(weekdayNames[static_cast<std::size_t>(moment.weekday % 7)]).c_str(),
                  moment.month, moment.day, moment.year);
    return text.data();
}

} // namespace dosprompt
