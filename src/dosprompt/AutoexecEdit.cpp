/*
 * Puts a PROMPT line into the text of a DOSBox-X configuration. The line is first brought into a
 * form that survives trimming, then insertionPoint() picks its place, and the resulting section is
 * measured before any new text is built. The work is done on strings alone: the caller gets either
 * a new configuration or the reason for a refusal, and its own text stays as it was.
 */
#include "dosprompt/AutoexecEdit.hpp"

#include "console/base/AsciiCase.hpp"
#include "dosprompt/DosboxConfig.hpp"
#include "dosprompt/PromptLine.hpp"

#include <algorithm>
#include <optional>

namespace dosprompt {

namespace {

constexpr std::string_view blankCode = "$s";
// Bytes DOSBox-X would end the line at, or cut it at (a NUL ends the C string it is kept in).
constexpr std::string_view lineBreakingBytes{"\r\n\0", 3};
// Trimmed off a line's end by DOSBox-X, with no PROMPT code to stand for them.
constexpr std::string_view trimmedWithoutCode = "\t\f";
constexpr std::string_view autoexecHeader = "[autoexec]";
constexpr char echoOff = '@';
constexpr std::string_view exitCommand = "EXIT";
constexpr std::string_view commandEnds = " \t/,;=";

// "exit", in any case and with an optional "@", alone or with its arguments.
bool isExitCommand(std::string_view command) {
    if (!command.empty() && command.front() == echoOff) {
        command.remove_prefix(1);
    }
    if (command.size() < exitCommand.size() ||
        console::upperCase(command.substr(0, exitCommand.size())) != exitCommand) {
        return false;
    }
    const std::string_view rest = command.substr(exitCommand.size());
    // The name must end here or be followed by a separator: "@exit /c" matches, "EXITS" does not.
    return rest.empty() || commandEnds.find(rest.front()) != std::string_view::npos;
}

// Where the new line goes: before the command at commandIndex among the section's commands,
// and in the file right after line afterLine, or right before line beforeLine.
struct InsertionPoint {
    std::size_t commandIndex = 0;
    std::optional<std::size_t> afterLine;
    std::optional<std::size_t> beforeLine;
};

// Gives nothing only when there is neither a command nor a header; otherwise exactly one of
// afterLine and beforeLine is set, which withPromptLine() relies on.
std::optional<InsertionPoint> insertionPoint(const AutoexecSection &section, const DosModel &dos) {
    const auto &commands = section.commands;
    // Searched from the end, so that of several PROMPT commands the last one decides. If it is
    // command 1 of 0 to 2, the new line becomes command 2.
    for (std::size_t index = commands.size(); index-- > 0;) {
        if (findPromptLine(commands[index].command, dos)) {
            return InsertionPoint{index + 1, commands[index].lineIndex, std::nullopt};
        }
    }
    if (!commands.empty()) {
        const AutoexecCommand &last = commands.back();
        // An exit ends the section, so a prompt put after it would not take effect.
        if (isExitCommand(last.command)) {
            return InsertionPoint{commands.size() - 1, std::nullopt, last.lineIndex};
        }
        return InsertionPoint{commands.size(), last.lineIndex, std::nullopt};
    }
    if (section.lastHeaderIndex) {
        return InsertionPoint{0, section.lastHeaderIndex, std::nullopt};
    }
    return std::nullopt;
}

std::string inserted(std::string_view configuration, std::size_t offset, std::string_view text) {
    std::string result(configuration.substr(0, offset));
    result += text;
    result += configuration.substr(offset);
    return result;
}

} // namespace

std::variant<std::string, AutoexecRefusal> configurationLine(std::string_view promptLine) {
    if (promptLine.find_first_of(lineBreakingBytes) != std::string_view::npos) {
        return AutoexecRefusal::notOneLine;
    }
    // find() gives npos when there is no blank; min() turns that into the length, so the whole
    // line is the command and the text is empty.
    const std::size_t commandEnd = std::min(promptLine.find(' '), promptLine.size());
    const std::string_view command = promptLine.substr(0, commandEnd);
    std::string_view text = promptLine.substr(std::min(commandEnd + 1, promptLine.size()));
    // Looks at the very last character, before blanks are taken off. A tab followed by blanks
    // passes, because the $s codes written for them then stand at the end of the line.
    if (!text.empty() && trimmedWithoutCode.find(text.back()) != std::string_view::npos) {
        return AutoexecRefusal::notOneLine;
    }
    std::size_t trailingBlanks = 0;
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
        ++trailingBlanks;
    }
    std::string line(command);
    // "PROMPT $p" with two blanks after it becomes "PROMPT $p$s$s". A text of one blank leaves
    // text empty but trailingBlanks at 1, and gives "PROMPT $s".
    if (!text.empty() || trailingBlanks != 0) {
        line += ' ';
        line += text;
        for (std::size_t blank = 0; blank < trailingBlanks; ++blank) {
            line += blankCode;
        }
    }
    return line;
}

std::variant<std::string, AutoexecRefusal>
withPromptLine(std::string_view configuration, std::string_view promptLine, const DosModel &dos) {
    if (!isTextConfiguration(configuration)) {
        return AutoexecRefusal::notText;
    }
    auto written = configurationLine(promptLine);
    if (const auto *refusal = std::get_if<AutoexecRefusal>(&written)) {
        return *refusal;
    }
    const std::string &line = std::get<std::string>(written);
    const std::vector<ConfigLine> lines = configLines(configuration);
    const std::string_view lineEnd = lineEndOf(lines);
    const AutoexecSection section = autoexecSection(lines);
    const auto point = insertionPoint(section, dos);

    // The section's commands as they would run with the new line among them, made only to be
    // measured.
    std::vector<std::string_view> commands;
    for (const AutoexecCommand &command : section.commands) {
        commands.push_back(command.command);
    }
    commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(point ? point->commandIndex : 0),
                    line);
    if (autoexecBatchSize(commands) > autoexecSectionLimit) {
        return AutoexecRefusal::sectionFull;
    }

    // Without a line end on the last line, a header added right behind it would become part of
    // that line.
    const bool endsOpen = !lines.empty() && lines.back().lineEnd.empty();
    if (!point) {
        std::string result(configuration);
        if (endsOpen) {
            result += lineEnd;
        }
        return result + std::string(autoexecHeader) + std::string(lineEnd) + line +
               std::string(lineEnd);
    }
    if (point->beforeLine) {
        return inserted(configuration, lines[*point->beforeLine].start,
                        line + std::string(lineEnd));
    }
    // With no beforeLine, afterLine is set.
    const ConfigLine &after = lines[*point->afterLine];
    if (after.lineEnd.empty()) {
        // The file's last line, without a line end: it gets one, and the file still ends
        // without one.
        return std::string(configuration) + std::string(lineEnd) + line;
    }
    // The offset just past the line and its line end: a line starting at 20 with 10 characters and
    // CR LF gives 32.
    return inserted(configuration, after.start + after.text.size() + after.lineEnd.size(),
                    line + std::string(lineEnd));
}

} // namespace dosprompt
