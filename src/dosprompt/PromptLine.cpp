#include "dosprompt/PromptLine.hpp"

#include "console/base/AsciiCase.hpp"
#include "console/files/TextRecords.hpp"

#include <algorithm>

namespace dosprompt {

using console::upperCase;

namespace {

constexpr char echoOff = '@';
constexpr std::string_view promptCommand = "PROMPT";
constexpr std::string_view setCommand = "SET";

// The characters the command interpreter skips between a command and its arguments.
bool isDelimiter(char character) {
    return character == ' ' || character == '\t' || character == '=' || character == ',' ||
           character == ';';
}

bool isBlank(char character) {
    return character == ' ' || character == '\t';
}

std::string_view skipped(std::string_view text, bool (*skip)(char)) {
    while (!text.empty() && skip(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Whether the text begins with the word, in any case.
bool startsWithWord(std::string_view text, std::string_view word) {
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(),
                      [](char expected, char found) { return upperCase(found) == expected; });
}

std::string orDefault(std::string_view text) {
    return text.empty() ? std::string(defaultPromptText) : std::string(text);
}

// The PROMPT text a command line sets, if it is a PROMPT command.
std::optional<std::string> promptTextOf(std::string_view line) {
    std::string_view command = skipped(line, isBlank);
    if (!command.empty() && command.front() == echoOff) {
        command = skipped(command.substr(1), isBlank);
    }
    if (startsWithWord(command, promptCommand)) {
        const std::string_view rest = command.substr(promptCommand.size());
        if (!rest.empty() && !isDelimiter(rest.front())) {
            return std::nullopt;
        }
        return orDefault(skipped(rest, isDelimiter));
    }
    if (startsWithWord(command, setCommand) && command.size() > setCommand.size() &&
        isDelimiter(command[setCommand.size()])) {
        const std::string_view assignment = skipped(command.substr(setCommand.size()), isDelimiter);
        if (!startsWithWord(assignment, promptCommand) ||
            assignment.substr(promptCommand.size()).substr(0, 1) != "=") {
            return std::nullopt;
        }
        const std::string_view value = assignment.substr(promptCommand.size() + 1);
        if (value.find('=') != std::string_view::npos) {
            return std::nullopt;
        }
        return orDefault(value);
    }
    return std::nullopt;
}

} // namespace

std::string asTheBatchFileRuns(std::string_view line) {
    std::string run;
    while (!line.empty()) {
        const std::size_t mark = line.find(batchVariableMark);
        run.append(line.substr(0, mark));
        if (mark == std::string_view::npos) {
            break;
        }
        line.remove_prefix(mark + 1);
        if (!line.empty() && line.front() == batchVariableMark) {
            run += batchVariableMark;
            line.remove_prefix(1);
        } else if (!line.empty() && line.front() >= '0' && line.front() <= '9') {
            line.remove_prefix(1);
        } else if (const std::size_t close = line.find(batchVariableMark);
                   close != std::string_view::npos) {
            line.remove_prefix(close + 1);
        }
    }
    return run;
}

bool PromptLineFinder::take(std::string_view piece) {
    if (ended_) {
        return false;
    }
    const std::size_t endOfFile = piece.find(static_cast<char>(console::endOfFileCode));
    ended_ = endOfFile != std::string_view::npos;
    piece = piece.substr(0, endOfFile);
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        const std::string_view part = piece.substr(0, end);
        kept_.append(part.substr(0, keptLineLength - std::min(kept_.size(), keptLineLength)));
        length_ += part.size();
        const std::size_t lastOther = part.find_last_not_of('\r');
        trailingReturns_ = lastOther == std::string_view::npos ? trailingReturns_ + part.size()
                                                               : part.size() - lastOther - 1;
        if (end == std::string_view::npos) {
            break;
        }
        endLine();
        piece.remove_prefix(end + 1);
    }
    return !ended_;
}

void PromptLineFinder::endLine() {
    length_ -= trailingReturns_;
    if (kept_.size() > length_) {
        kept_.resize(length_);
    }
    if (auto text = promptTextOf(asTheBatchFileRuns(kept_))) {
        found_ = PromptLine{kept_, std::move(*text), length_};
    }
    kept_.clear();
    length_ = 0;
    trailingReturns_ = 0;
}

std::optional<PromptLine> PromptLineFinder::finish() {
    if (length_ != 0 || !kept_.empty()) {
        endLine();
    }
    return std::move(found_);
}

std::optional<PromptLine> findPromptLine(std::string_view fileContents) {
    PromptLineFinder finder;
    finder.take(fileContents);
    return finder.finish();
}

std::string textDosKeeps(const PromptLine &prompt) {
    if (prompt.length <= dosKeptLineLength) {
        return prompt.text;
    }
    const std::optional<PromptLine> kept =
        findPromptLine(std::string_view(prompt.line).substr(0, dosKeptLineLength));
    return kept ? kept->text : prompt.text;
}

} // namespace dosprompt
