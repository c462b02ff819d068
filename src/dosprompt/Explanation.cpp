/*
 * Turns a prompt text into parts, each pairing what was written with what it means, and lays them
 * out as aligned lines. explainPrompt walks the text from left to right and hands each code or
 * escape to a helper, which reports through `next` where the following part begins. Words from the
 * menu's catalogue win over the built-in ones. The parts must be explained in text order, because
 * a colour's name can depend on a bold set by an earlier sequence.
 */
#include "dosprompt/Explanation.hpp"

#include "console/screen/Screen.hpp"
#include "dosprompt/AnsiInterpreter.hpp"
#include "dosprompt/DosCodes.hpp"
#include "dosprompt/PrintableText.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace dosprompt {

namespace {

// Where literal text ends: at the next code or escape.
constexpr char partStartCharacters[] = {codeMark, escapeCharacter};
// The length is given because the array has no terminating null to stop at.
constexpr std::string_view partStarts(partStartCharacters, sizeof partStartCharacters);
using console::screenColumns;
using console::screenRows;

constexpr int decimalBase = 10;
constexpr int byteValues = 256;
constexpr std::size_t widestPartColumn = 20;
constexpr std::string_view columnGap = "  ";

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The menu's description of a code (without its "$"), if the menu has it.
std::optional<std::string> menuWords(const builder::CodeCatalogue &catalogue,
                                     std::string_view code) {
    // Entries count from 1. The colour entry is passed over, so its code never supplies words; if
    // two entries share a code, the first one wins.
    for (int entry = 1; entry <= builder::menuEntryCount; ++entry) {
        if (entry != builder::colourEntry && catalogue.metaCodes[entry] == code) {
            return catalogue.descriptions[entry];
        }
    }
    return std::nullopt;
}

// What the explanation reads with: the menu's words, and whether bold is in force at the
// point reached, which makes a foreground colour the light one.
struct Reading {
    // Held by reference: the catalogue must outlive the Reading, which explainPrompt creates anew
    // for each text.
    const builder::CodeCatalogue &catalogue;
    bool bold = false;
};

// The colours as a PC's text screen shows them, in the order of their ANSI numbers: as they
// are, and as bold makes a foreground. The dark ones that bold turns into another colour say
// so.
constexpr std::array<std::string_view, 8> pcColours{
    "Black", "Red",     "Green", "Brown (yellow when bright)",
    "Blue",  "Magenta", "Cyan",  "Light grey (white when bright)"};
// Indexed like pcColours, so both must keep the same order: entry 3 is brown there and yellow
// here.
constexpr std::array<std::string_view, 8> pcLightColours{
    "Dark grey",  "Light red",     "Light green", "Yellow",
    "Light blue", "Light magenta", "Light cyan",  "White"};
// A background is never light: ANSI.SYS's blink is blinking, not a bright background.
constexpr std::array<std::string_view, 8> pcBackgroundColours{
    "Black", "Red", "Green", "Brown", "Blue", "Magenta", "Cyan", "Light grey"};

constexpr int resetParameter = 0;
constexpr int boldParameter = 1;

// An escape sequence as written: its parameters as the driver reads them (each one byte),
// and its final character.
struct Sequence {
    std::size_t end = 0; // just past the sequence in the text
    // Starts with one zero, so back() and parameters[0] are valid even when nothing is written:
    // "[m" reads as parameter 0, a reset.
    std::vector<int> parameters{0};
    std::optional<char> command; // none when the text ends first
};

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Reads a sequence from its "[". A "$" ends it unfinished: what DOS puts there is not part
// of what is written.
Sequence readSequence(std::string_view text, std::size_t bracket) {
    // For "[1;31m" the result is parameters 1 and 31, command "m" and an end just past the "m".
    Sequence sequence;
    std::size_t at = bracket + 1;
    while (at < text.size() && text[at] != codeMark) {
        const char character = text[at];
        if (character == ';') {
            sequence.parameters.push_back(0);
        } else if (isDigit(character)) {
            int &value = sequence.parameters.back();
            // Wraps as a byte does, after each digit: "300" goes 3, 30, then 300 % 256 = 44.
            value = (value * decimalBase + (character - '0')) % byteValues;
        } else if (character == '"' || character == '\'') {
            // A quoted string is skipped whole, so a letter or semicolon inside it neither ends
            // the sequence nor starts a parameter.
            const std::size_t close = text.find(character, at + 1);
            if (close == std::string_view::npos) {
                // With no closing quote the rest of the text belongs to the sequence, which stays
                // without a command. Leaving the loop here keeps the end from going past the text.
                at = text.size();
                break;
            }
            at = close;
        } else if (character != '=' && character != '?') {
            sequence.command = character;
            // The break skips the step at the bottom of the loop, so the command character is
            // stepped over here to be part of the sequence.
            ++at;
            break;
        }
        ++at;
    }
    sequence.end = at;
    return sequence;
}

// Zero, which also stands for a missing number, counts as one move, as in AnsiInterpreter::count:
// 0 and 1 give `one`, 3 gives "3 rows".
std::string count(int value, std::string_view one, std::string_view many) {
    const int moves = std::max(value, 1);
    return moves == 1 ? std::string(one) : std::to_string(moves) + " " + std::string(many);
}

std::string attributeMeaning(int parameter, bool bold) {
    constexpr int firstForeground = 30;
    constexpr int firstBackground = 40;
    constexpr int colours = 8;
    if (parameter >= firstForeground && parameter < firstForeground + colours) {
        // The last digit is the index into the colour tables: 31 gives 1, "Red" or, with bold,
        // "Light red".
        const auto colour = static_cast<std::size_t>(parameter - firstForeground);
        return std::string(bold ? pcLightColours[colour] : pcColours[colour]) + " foreground";
    }
    if (parameter >= firstBackground && parameter < firstBackground + colours) {
        return std::string(
                   pcBackgroundColours[static_cast<std::size_t>(parameter - firstBackground)]) +
               " background";
    }
    switch (parameter) {
    case resetParameter:
        return "Reset (light grey on black)";
    case boldParameter:
        return "Bold (bright foreground)";
    // AnsiInterpreter sets the foreground to 1 for this parameter, and 1 is blue in a PC attribute
    // byte.
    case 4:
        return "Underline (a blue foreground on a colour screen)";
    case 5:
        return "Blink";
    case 7:
        return "Reverse (black on light grey)";
    case 8:
        return "Concealed (black on black)";
    default:
        return "Attribute " + std::to_string(parameter) + " (ANSI.SYS ignores it)";
    }
}

// Whether a foreground shows light: bold is in force at it, or is set later in the same
// sequence before any reset (a reset ends the colour itself).
bool brightAfter(const std::vector<int> &parameters, std::size_t index, bool bold) {
    // `bold` already covers the parameters up to `index`. In "31;1" the later 1 makes the red
    // light; in "31;0;1" the scan stops at the reset, so the red stays dark.
    for (std::size_t later = index + 1; later < parameters.size(); ++later) {
        if (parameters[later] == resetParameter) {
            return bold;
        }
        bold = bold || parameters[later] == boldParameter;
    }
    return bold;
}

std::string graphicRendition(const Sequence &sequence, Reading &reading) {
    std::string meaning;
    const std::vector<int> &parameters = sequence.parameters;
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        // The state is updated before the words are made, and it outlasts the sequence: after
        // "[1m", a separate "[31m" is explained as light red. What brightAfter finds further on is
        // not stored until the loop gets there.
        if (parameters[index] == resetParameter) {
            reading.bold = false;
        } else if (parameters[index] == boldParameter) {
            reading.bold = true;
        }
        if (!meaning.empty()) {
            meaning += ", ";
        }
        meaning +=
            attributeMeaning(parameters[index], brightAfter(parameters, index, reading.bold));
    }
    return meaning;
}

std::string cursorPosition(const Sequence &sequence) {
    const int row = std::max(sequence.parameters[0], 1);
    // The column is forced into the screen but the row only raised to 1, because a row too large
    // cancels the move: "[5;200H" goes to row 5, column 80, while "[30;1H" does nothing.
    const int column =
        std::clamp(sequence.parameters.size() > 1 ? sequence.parameters[1] : 0, 1, screenColumns);
    if (row > screenRows) {
        return "Nothing: ANSI.SYS ignores a move to row " + std::to_string(row);
    }
    if (row == 1 && column == 1) {
        return "Home cursor";
    }
    return "Move cursor to row " + std::to_string(row) + ", column " + std::to_string(column);
}

std::string screenMode(const Sequence &sequence, bool set) {
    const int mode = sequence.parameters[0];
    if (mode == wrapMode) {
        return set ? "Wrap on: text goes on at the next row" : "Wrap off: text stops at column 80";
    }
    return (set ? "Set screen mode " : "Reset to screen mode ") + std::to_string(mode);
}

std::string sequenceMeaning(const Sequence &sequence, Reading &reading) {
    // There is no command when the text ended or a "$" came first. This return must precede the
    // switch, which dereferences the command.
    if (!sequence.command) {
        return "Unfinished ANSI sequence: it takes in what DOS writes after it";
    }
    const int first = sequence.parameters[0];
    switch (*sequence.command) {
    case 'A':
        return "Move cursor up " + count(first, "one", "rows");
    case 'B':
        return "Move cursor down " + count(first, "one", "rows");
    case 'C':
        return "Move cursor right " + count(first, "one", "columns");
    case 'D':
        return "Move cursor left " + count(first, "one", "columns");
    case 'H':
    case 'f':
        return cursorPosition(sequence);
    case 'J':
        return "Clear screen";
    case 'K':
        return "Clear line";
    case 'm':
        return graphicRendition(sequence, reading);
    case 's':
        return "Save cursor position";
    case 'u':
        return "Restore cursor position";
    case 'h':
        return screenMode(sequence, true);
    case 'l':
        return screenMode(sequence, false);
    case 'n':
        return "Report the cursor position, as if typed at the keyboard";
    case 'p':
        return "Redefine a key";
    case 'q':
        return "Switch the extended keys on or off";
    case 'R':
        return "Nothing (a cursor position report)";
    default:
        return "Not an ANSI.SYS sequence: the driver shows " +
               quoted(std::string(1, *sequence.command));
    }
}

// A sequence after an escape at `after`, or the escape alone.
ExplainedPart escapePart(std::string_view text, std::size_t start, std::size_t after,
                         Reading &reading, std::size_t &next) {
    // The size test guards the index, as the escape may be the last thing in the text. When no
    // bracket follows, `next` points at the following character, which is then explained as a part
    // of its own.
    if (after >= text.size() || text[after] != controlSequenceIntroducer) {
        next = after;
        return {std::string(text.substr(start, after - start)),
                "Escape character, with no \"[\" after it: ANSI.SYS shows nothing for it"};
    }
    const Sequence sequence = readSequence(text, after);
    next = sequence.end;
    const std::string written(text.substr(start, sequence.end - start));
    // The menu's codes spell the escape as "e".
    const std::string code =
        letterOf(DosCode::escape) + std::string(text.substr(after, sequence.end - after));
    if (auto words = menuWords(reading.catalogue, code)) {
        return {written, *words};
    }
    return {written, sequenceMeaning(sequence, reading)};
}

ExplainedPart codePart(std::string_view text, std::size_t mark, Reading &reading,
                       std::size_t &next) {
    // Tested before the letter is read, since there is no character after a final "$".
    if (mark + 1 == text.size()) {
        next = text.size();
        return {"$", "Nothing: a \"$\" at the very end shows nothing"};
    }
    const char letter = text[mark + 1];
    const DosCodeEntry *code = dosCodeFor(letter);
    // What an escape means depends on the text behind it, so it is read on from just after its
    // letter, where a bracket would be.
    if (code != nullptr && code->code == DosCode::escape) {
        return escapePart(text, mark, mark + 2, reading, next);
    }
    next = mark + 2;
    const std::string written(text.substr(mark, 2));
    if (!code) {
        return {written, "Nothing: DOS shows nothing for an unknown code"};
    }
    // The table's lower-case letter is the key, so "$P" finds the menu's "p" and is still shown as
    // "$P".
    if (auto words = menuWords(reading.catalogue, std::string(1, code->letter))) {
        return {written, *words};
    }
    return {written, std::string(code->meaning)};
}

// How much of the line on either side of DOS's cut the warning shows.
constexpr std::size_t cutContext = 12;

// What a line longer than DOS keeps turns into there; nothing for a line DOS keeps whole.
std::string longLineWarning(const PromptLine &prompt) {
    if (prompt.length <= dosKeptLineLength) {
        return {};
    }
    // Past the test above, the line is taken to hold more than dosKeptLineLength characters;
    // substr would throw if its start lay beyond the end. `lost` can be shorter than cutContext: a
    // line one character too long loses just that one.
    const std::string_view line = prompt.line;
    const std::string kept(line.substr(dosKeptLineLength - cutContext, cutContext));
    const std::string lost(line.substr(dosKeptLineLength, cutContext));
    std::string warning = "Too long for DOS: the line has " + std::to_string(prompt.length) +
                          " characters. DOS 6.22 keeps the first " +
                          std::to_string(dosKeptLineLength) +
                          " of a batch-file line and cuts this one after character " +
                          std::to_string(dosKeptLineLength) + ", between " +
                          quoted(printable(kept)) + " and " + quoted(printable(lost)) + ". ";
    const bool dosBoxXKeepsIt = prompt.length <= dosBoxXKeptLineLength;
    return warning + "DOSBox-X keeps " + std::to_string(dosBoxXKeptLineLength) + " characters" +
           (dosBoxXKeepsIt ? ": all of it.\n" : " and cuts it there.\n");
}

std::size_t displayWidth(std::string_view utf8) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a character of two or
    // three bytes takes one column.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    }));
}

// Both the measuring and the printing in explanationText go through here, so the quotes around
// literal text are counted in the column width.
std::string shownPart(const ExplainedPart &part) {
    const std::string written = printable(part.written);
    return part.literal ? quoted(written) : written;
}

} // namespace

std::vector<ExplainedPart> explainPrompt(std::string_view promptText,
                                         const builder::CodeCatalogue &catalogue) {
    std::vector<ExplainedPart> parts;
    Reading reading{catalogue};
    std::size_t at = 0;
    while (at < promptText.size()) {
        // Each branch must move `next` beyond `at`, or the loop would not end.
        std::size_t next = at;
        if (promptText[at] == codeMark) {
            parts.push_back(codePart(promptText, at, reading, next));
        } else if (promptText[at] == escapeCharacter) {
            parts.push_back(escapePart(promptText, at, at + 1, reading, next));
        } else {
            // Without a further code or escape, find_first_of returns npos, which min turns into
            // the end of the text. "Hi$p" gives the text "Hi" and then the code "$p".
            next = std::min(promptText.find_first_of(partStarts, at), promptText.size());
            const std::string text(promptText.substr(at, next - at));
            parts.push_back({text, "Text", true});
        }
        at = next;
    }
    return parts;
}

std::string explanationText(const PromptLine &prompt, const builder::CodeCatalogue &catalogue) {
    const std::vector<ExplainedPart> parts = explainPrompt(prompt.text, catalogue);
    std::size_t column = 0;
    for (const ExplainedPart &part : parts) {
        column = std::max(column, displayWidth(shownPart(part)));
    }
    // One long part does not push all the meanings to the right: beyond this limit it just runs
    // over, and its own meaning follows after the gap.
    column = std::min(column, widestPartColumn);
    std::string text = printable(prompt.line) + "\n";
    for (const ExplainedPart &part : parts) {
        const std::string written = shownPart(part);
        const std::size_t width = displayWidth(written);
        // The comparison keeps the unsigned subtraction from wrapping for a part wider than the
        // column. With a column of 9, a part 6 wide gets 3 blanks and then the gap.
        text += written + std::string(width < column ? column - width : 0, ' ') +
                std::string(columnGap) + printable(part.meaning) + "\n";
    }
    return text + longLineWarning(prompt);
}

} // namespace dosprompt
