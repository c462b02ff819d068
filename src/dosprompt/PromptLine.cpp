/*
 * Finds the prompt command that a batch file leaves in force. PromptLineFinder::take() cuts the
 * incoming pieces into lines, and endLine() runs each finished line through three steps: the
 * characters the DOS's reader drops, the percent marks, then the search for a PROMPT or SET PROMPT
 * command. A hit overwrites the one before it, so the last command wins. finish() has to follow
 * the last take(), since it closes a line that has no line feed and hands the result over.
 */
#include "dosprompt/PromptLine.hpp"

#include "console/base/AsciiCase.hpp"
#include "console/base/AsciiCodes.hpp"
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
    // Only the character found is folded, so the word itself must be in upper case. The size test
    // comes first because std::equal reads as many characters of the text as the word has.
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(),
                      [](char expected, char found) { return upperCase(found) == expected; });
}

std::string orDefault(std::string_view text) {
    return text.empty() ? std::string(defaultPromptText) : std::string(text);
}

bool isSpace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The characters that end DOSBox-X's command word and start its arguments.
bool endsDosBoxXWord(char character) {
    return character == ' ' || character == '=' || character == '/' || character == '\t' ||
           character == '.' || character == ';' || character == '[' || character == ']' ||
           character == '\\' || character == '"' || character == '+';
}

// The PROMPT text after the word, as the DOS's PROMPT command takes it from the rest of the
// line; nothing where it sets no prompt.
std::optional<std::string> promptArgument(std::string_view rest, const DosModel &dos) {
    switch (dos.leadingDelimiters) {
    // "PROMPT =,$P" gives "$P", while "PROMPTX" is another word and sets nothing.
    case LeadingDelimiters::allSkipped:
        if (!rest.empty() && !isDelimiter(rest.front())) {
            return std::nullopt;
        }
        return orDefault(skipped(rest, isDelimiter));
    // Just one character goes: "PROMPT", two blanks and "$P" give " $P". Only an empty rest brings
    // the default back, so "PROMPT=" sets an empty text.
    case LeadingDelimiters::oneSkipped:
        if (rest.empty()) {
            return std::string(defaultPromptText);
        }
        if (!endsDosBoxXWord(rest.front())) {
            return std::nullopt;
        }
        // The search takes in the separator, which can be the switch's own slash, as in
        // "PROMPT/?"; after the substr below it would be missed.
        if (rest.find(helpSwitch) != std::string_view::npos) {
            return std::nullopt; // PROMPT shows its help and sets nothing
        }
        return std::string(rest.substr(1));
    // Blanks, one "=" and blanks again: "PROMPT = $P" gives "$P", but "PROMPT ==$P" gives "=$P".
    case LeadingDelimiters::blanksThenEquals:
        if (!rest.empty() && !isBlank(rest.front()) && rest.front() != '=') {
            return std::nullopt;
        }
        rest = skipped(rest, isBlank);
        if (!rest.empty() && rest.front() == '=') {
            rest = skipped(rest.substr(1), isBlank);
        }
        return orDefault(rest);
    }
    return std::nullopt;
}

// The PROMPT text a command line sets in the DOS, if it is a PROMPT command.
std::optional<std::string> promptTextOf(std::string_view line, const DosModel &dos) {
    std::string_view command = skipped(line, isBlank);
    // One "@" is taken off, so "@@PROMPT" is still left with one and matches neither command.
    if (!command.empty() && command.front() == echoOff) {
        command = skipped(command.substr(1), isBlank);
    }
    // This comes before the command is matched, so that "PROMPT" followed by blanks alone counts
    // as having no argument.
    if (dos.trailingBlanksDropped) {
        command = trimmedEnd(command);
    }
    if (startsWithWord(command, promptCommand)) {
        return promptArgument(command.substr(promptCommand.size()), dos);
    }
    // The size test guards the index after it, and the delimiter keeps a word such as "SETUP" from
    // passing as SET.
    if (startsWithWord(command, setCommand) && command.size() > setCommand.size() &&
        isDelimiter(command[setCommand.size()])) {
        const std::string_view assignment = skipped(command.substr(setCommand.size()), isDelimiter);
        // The "=" must touch the name: "SET PROMPT =$P" sets nothing. With nothing after the name,
        // substr(0, 1) is empty and so differs from "=" without reading past the end.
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

// A line as the DOS's batch reader hands it on, without the characters it drops.
std::string asTheBatchReaderKeepsIt(std::string_view line, const DosModel &dos) {
    const CharacterRule dropped = charactersTheBatchReaderDrops(dos);
    std::string read;
    for (const char character : line) {
        if (dropped == nullptr || !dropped(static_cast<unsigned char>(character))) {
            read += character;
        }
    }
    return read;
}

} // namespace

bool droppedByDosBoxXBatchReader(unsigned char character) {
    return character < console::firstPrintable && character != console::escapeCode &&
           character != console::tabCode && character != console::bellCode &&
           character != console::backspaceCode;
}

CharacterRule charactersTheBatchReaderDrops(const DosModel &dos) {
    return dos.name == DosName::dosBoxX ? &droppedByDosBoxXBatchReader : nullptr;
}

// Each round copies the text up to the next mark and then decides by what follows it: "%%a%1b%X%c"
// becomes "%abc". With no closing mark only the "%" itself is lost, so "50% off" becomes "50 off".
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

// The model is held by reference, so it must outlive the finder.
PromptLineFinder::PromptLineFinder(const DosModel &dos) : dos_(dos) {}

// A line may span pieces: kept_, length_ and trailingReturns_ carry the open line from one call to
// the next and are cleared only in endLine().
bool PromptLineFinder::take(std::string_view piece) {
    if (ended_ || abandoned_) {
        return false;
    }
    const std::size_t endOfFile = dos_.endOfFileByteEndsFile
                                      ? piece.find(static_cast<char>(console::endOfFileCode))
                                      : std::string_view::npos;
    ended_ = endOfFile != std::string_view::npos;
    piece = piece.substr(0, endOfFile);
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        const std::string_view part = piece.substr(0, end);
        // Only the room left up to the limit is filled, and the min keeps the subtraction from
        // wrapping; length_ still counts the whole line.
        kept_.append(part.substr(0, keptLineLength - std::min(kept_.size(), keptLineLength)));
        length_ += part.size();
        // Carriage returns count as part of the line end only if nothing else follows them, even
        // across pieces. "PROMPT $P\r" leaves the count at 1, and a next piece "\r\n" raises it to
        // 2; any other character starts the count afresh.
        const std::size_t lastOther = part.find_last_not_of('\r');
        trailingReturns_ = lastOther == std::string_view::npos ? trailingReturns_ + part.size()
                                                               : part.size() - lastOther - 1;
        if (end == std::string_view::npos) {
            break;
        }
        endLine();
        if (abandoned_) {
            return false;
        }
        piece.remove_prefix(end + 1);
    }
    return !ended_ && !abandoned_;
}

void PromptLineFinder::endLine() {
    // The returns leave the length before the limit is tested, so a line end never makes a line
    // too long. kept_ is shortened only where it had room for some of them.
    length_ -= trailingReturns_;
    if (kept_.size() > length_) {
        kept_.resize(length_);
    }
    if (dos_.pastLineLimit == PastLineLimit::fileAbandoned && length_ > dos_.keptLineLength) {
        // "Line too long": the batch file stops here.
        abandoned_ = true;
    } else if (auto text =
                   promptTextOf(asTheBatchFileRuns(asTheBatchReaderKeepsIt(kept_, dos_)), dos_)) {
        // A shell that expands variables again as it shows the prompt shows that.
        found_ =
            PromptLine{kept_, dos_.variablesInPrompt ? asTheBatchFileRuns(*text) : *text, length_};
    }
    kept_.clear();
    length_ = 0;
    trailingReturns_ = 0;
}

// Call it once for each finder, as the result is moved out. A prompt found before an overlong line
// stopped the file is still returned.
std::optional<PromptLine> PromptLineFinder::finish() {
    if (!abandoned_ && (length_ != 0 || !kept_.empty())) {
        endLine();
    }
    return std::move(found_);
}

std::optional<PromptLine> findPromptLine(std::string_view fileContents, const DosModel &dos) {
    PromptLineFinder finder(dos);
    finder.take(fileContents);
    return finder.finish();
}

// The cut is made in the line as written, before percent marks are resolved, and the shortened
// line is then read again from the start. If it no longer sets a prompt, the full text is
// returned.
std::string textDosKeeps(const PromptLine &prompt, const DosModel &dos) {
    if (prompt.length <= dos.keptLineLength) {
        return prompt.text;
    }
    const std::optional<PromptLine> kept =
        findPromptLine(std::string_view(prompt.line).substr(0, dos.keptLineLength), dos);
    return kept ? kept->text : prompt.text;
}

} // namespace dosprompt
