/*
 * Explains a PROMPT text part by part, in words, for one DOS, and lays the parts out in two
 * columns. explainPrompt sends the commands from readPrompt in order through meaningOf, with one
 * Reading carried along so that bold set by one sequence can lighten a colour in a later one.
 * explanationText takes that result, has notesOnOtherDoses run the same explanation for the other
 * models and compare, and ends with longLineWarning for a line that some DOS cuts.
 */
#include "dosprompt/Explanation.hpp"

#include "console/screen/Screen.hpp"
#include "dosprompt/AnsiCommands.hpp"
#include "dosprompt/DosCodes.hpp"
#include "dosprompt/DosModel.hpp"
#include "dosprompt/MenuCodes.hpp"
#include "dosprompt/PrintableText.hpp"
#include "dosprompt/PromptReading.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace dosprompt {

namespace {

using console::screenColumns;
using console::screenRows;

// The padding stops at this width, so one long part does not push the meanings of all the others
// far to the right.
constexpr std::size_t widestPartColumn = 20;
constexpr std::string_view columnGap = "  ";

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The colours as a PC's text screen shows them, in the order of their ANSI numbers: as they
// are, and as bold makes a foreground. The dark ones that bold turns into another colour say
// so.
constexpr std::array<std::string_view, 8> pcColours{
    "Black", "Red",     "Green", "Brown (yellow when bright)",
    "Blue",  "Magenta", "Cyan",  "Light grey (white when bright)"};
constexpr std::array<std::string_view, 8> pcLightColours{
    "Dark grey",  "Light red",     "Light green", "Yellow",
    "Light blue", "Light magenta", "Light cyan",  "White"};
// A background is never light: ANSI.SYS's blink is blinking, not a bright background.
constexpr std::array<std::string_view, 8> pcBackgroundColours{
    "Black", "Red", "Green", "Brown", "Blue", "Magenta", "Cyan", "Light grey"};

// What the explanation reads as: the DOS, and whether bold is in force at the point reached,
// which makes a foreground colour the light one.
struct Reading {
    // Held by reference, so the model must outlive the reading; explainPrompt keeps its Reading
    // only while it runs.
    const DosModel &dos;
    bool bold = false;

    const ConsoleDriver &driver() const { return *dos.driver; }
};

// A parameter the driver does not know is of no kind, so the result is false for it.
bool isKind(std::uint8_t parameter, AttributeKind kind, const Reading &reading) {
    const AttributeEntry *entry = ansiAttributeFor(parameter, reading.driver());
    return entry != nullptr && entry->kind == kind;
}

std::string count(int value, std::string_view one, std::string_view many) {
    // A count of 0, which also stands for a missing parameter, moves by one: 0 and 1 both give the
    // singular word, 3 gives "3 rows".
    const int moves = std::max(value, 1);
    return moves == 1 ? std::string(one) : std::to_string(moves) + " " + std::string(many);
}

std::string attributeMeaning(std::uint8_t parameter, bool bold, const Reading &reading) {
    const AttributeEntry *entry = ansiAttributeFor(parameter, reading.driver());
    if (entry == nullptr) {
        return "Attribute " + std::to_string(parameter) + " (" +
               std::string(reading.driver().name) + " ignores it)";
    }
    switch (entry->kind) {
    case AttributeKind::foreground: {
        // The difference is an index into tables of eight, so a parameter with a foreground entry
        // must lie within eight of firstForegroundParameter. The background case below needs the
        // same of its own first parameter.
        const auto colour = static_cast<std::size_t>(parameter - firstForegroundParameter);
        return std::string(bold ? pcLightColours[colour] : pcColours[colour]) + " foreground";
    }
    case AttributeKind::background:
        return std::string(pcBackgroundColours[static_cast<std::size_t>(
                   parameter - firstBackgroundParameter)]) +
               " background";
    default:
        return std::string(entry->words);
    }
}

// Whether a foreground shows light: bold is in force at it, or is set later in the same
// sequence before any reset (a reset ends the colour itself).
bool brightAfter(const std::vector<std::uint8_t> &parameters, std::size_t index, bool bold,
                 const Reading &reading) {
    // Looks ahead because bold may follow the colour it lightens. In "31;1" the red turns light
    // through the 1 after it; in "31;0;1" the reset comes first, the scan stops there and the red
    // stays dark.
    for (std::size_t later = index + 1; later < parameters.size(); ++later) {
        if (isKind(parameters[later], AttributeKind::reset, reading)) {
            return bold;
        }
        bold = bold || isKind(parameters[later], AttributeKind::bold, reading);
    }
    return bold;
}

// A reset ends bold, and so does a reverse that sets its colours outright.
bool endsBold(std::uint8_t parameter, const Reading &reading) {
    const AttributeEntry *entry = ansiAttributeFor(parameter, reading.driver());
    return entry != nullptr && (entry->kind == AttributeKind::reset ||
                                (entry->kind == AttributeKind::reverse && entry->keep == 0));
}

std::string graphicRendition(const AnsiSequence &sequence, Reading &reading) {
    std::string meaning;
    const std::vector<std::uint8_t> &parameters = sequence.parameters;
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        // The flag is brought up to date before the parameter is put into words, and it lives in
        // the caller's Reading, so it outlasts this sequence. Bold set here can therefore lighten
        // a colour in a later part of the prompt.
        if (endsBold(parameters[index], reading)) {
            reading.bold = false;
        } else if (isKind(parameters[index], AttributeKind::bold, reading)) {
            reading.bold = true;
        }
        if (!meaning.empty()) {
            meaning += ", ";
        }
        meaning += attributeMeaning(parameters[index],
                                    brightAfter(parameters, index, reading.bold, reading), reading);
    }
    return meaning;
}

// A parameter left out reads as 0, which the callers for moves and positions raise to 1.
int parameter(const AnsiSequence &sequence, std::size_t index) {
    return index < sequence.parameters.size() ? sequence.parameters[index] : 0;
}

std::string cursorPosition(const AnsiSequence &sequence, const Reading &reading) {
    // The row is not yet held to the screen's height, because a driver may ignore a move past the
    // last row and the answer then names the row as written. The column is clamped at once,
    // whatever the driver.
    int row = std::max(parameter(sequence, 0), 1);
    const int column = std::clamp(parameter(sequence, 1), 1, screenColumns);
    if (row > screenRows && reading.driver().rowPastScreenIgnored) {
        return "Nothing: " + std::string(reading.driver().name) + " ignores a move to row " +
               std::to_string(row);
    }
    // Reached with too large a row only for drivers that do not ignore it; the cursor then goes to
    // the last row.
    row = std::min(row, screenRows);
    if (row == 1 && column == 1) {
        return "Home cursor";
    }
    return "Move cursor to row " + std::to_string(row) + ", column " + std::to_string(column);
}

std::string screenMode(const AnsiSequence &sequence, bool set) {
    const int mode = parameter(sequence, 0);
    if (mode == wrapMode) {
        return set ? "Wrap on: text goes on at the next row" : "Wrap off: text stops at column 80";
    }
    return (set ? "Set screen mode " : "Reset to screen mode ") + std::to_string(mode);
}

std::string sequenceMeaning(const AnsiSequence &sequence, Reading &reading) {
    const int first = parameter(sequence, 0);
    // The action is looked up for this driver, so the same command letter can get other words
    // under another DOS. notesOnOtherDoses relies on that.
    switch (ansiActionFor(sequence.command, reading.driver())) {
    case AnsiAction::cursorUp:
        return "Move cursor up " + count(first, "one", "rows");
    case AnsiAction::cursorDown:
        return "Move cursor down " + count(first, "one", "rows");
    case AnsiAction::cursorRight:
        return "Move cursor right " + count(first, "one", "columns");
    case AnsiAction::cursorLeft:
        return "Move cursor left " + count(first, "one", "columns");
    case AnsiAction::cursorPosition:
        return cursorPosition(sequence, reading);
    case AnsiAction::clearScreen:
        return "Clear screen";
    case AnsiAction::clearLine:
        return "Clear line";
    // The one action here that changes the reading; the others leave bold as it is.
    case AnsiAction::attributes:
        return graphicRendition(sequence, reading);
    case AnsiAction::saveCursor:
        return "Save cursor position";
    case AnsiAction::restoreCursor:
        return "Restore cursor position";
    case AnsiAction::setMode:
        return screenMode(sequence, true);
    case AnsiAction::resetMode:
        return screenMode(sequence, false);
    case AnsiAction::reportCursor:
        return "Report the cursor position, as if typed at the keyboard";
    case AnsiAction::redefineKey:
        return "Redefine a key";
    case AnsiAction::extendedKeys:
        return "Switch the extended keys on or off";
    case AnsiAction::cursorReport:
        return "Nothing (a cursor position report)";
    case AnsiAction::nothing:
        return "Nothing: " + std::string(reading.driver().name) + " knows it but does nothing";
    // Leaves the switch for the code below, where the answer depends on whether the driver shows
    // the command's character.
    case AnsiAction::notACommand:
        break;
    }
    const std::string name(reading.driver().name);
    if (!reading.driver().otherCommandShown) {
        return "Not a " + name + " sequence: it shows nothing";
    }
    return "Not an " + name + " sequence: the driver shows " +
           quoted(std::string(1, static_cast<char>(sequence.command)));
}

// The menu's words for a sequence as written, which spell its escape as "e".
std::optional<std::string_view> menuWordsOfSequence(std::string_view written) {
    // The escape is either the one raw character or the two characters of its code, so written
    // must not be empty. Both "$e[2J" and the raw form become "e[2J" for the menu's lookup.
    const std::size_t escapeLength = written.front() == escapeCharacter ? 1 : 2;
    return menuWordsFor(letterOf(DosCode::escape) + std::string(written.substr(escapeLength)));
}

// The menu's words for a code where the DOS's code does what the menu's does.
std::string codeMeaning(const DosCodeEntry &code) {
    // Called without a table, so the search is in the MS-DOS codes.
    const DosCodeEntry *menuCode = dosCodeFor(code.letter);
    // Comparing the fixed output tells apart codes that share a letter. $H writes "\b \b" in
    // MS-DOS but "\b" in DOSBox-X, so there it gets its own table's meaning; so does $A, which the
    // MS-DOS table does not have.
    if (menuCode == nullptr || menuCode->fixedOutput != code.fixedOutput) {
        return std::string(code.meaning);
    }
    return std::string(menuWordsFor(std::string(1, code.letter)).value_or(code.meaning));
}

std::string meaningOf(const PromptCommand &command, Reading &reading) {
    switch (command.kind) {
    case PromptCommandKind::text:
        return "Text";
    case PromptCommandKind::code:
        return codeMeaning(*command.code);
    case PromptCommandKind::unknownCode:
        return "Nothing: DOS shows nothing for an unknown code";
    case PromptCommandKind::lastCodeMark:
        return "Nothing: a \"$\" at the very end shows nothing";
    case PromptCommandKind::loneEscape:
        if (reading.driver().escapeTakesNextCharacter) {
            return "Escape character, with no \"[\" after it: " +
                   std::string(reading.driver().name) +
                   " shows nothing for it nor for the character after it";
        }
        return "Escape character, with no \"[\" after it: " + std::string(reading.driver().name) +
               " shows nothing for it";
    // The final bytes of such a sequence are not in the prompt text, so there is no command to
    // explain.
    case PromptCommandKind::unfinishedSequence:
        return "Unfinished ANSI sequence: it takes in what DOS writes after it";
    case PromptCommandKind::sequence:
        break;
    }
    // The menu's words are used only where the driver shares ANSI.SYS's command table. The test
    // compares the tables' addresses, so a separate table with equal contents does not count as
    // the same.
    if (auto words = menuWordsOfSequence(command.written);
        words && reading.driver().commands.data() == ansiSys.commands.data()) {
        return std::string(*words);
    }
    return sequenceMeaning(command.sequence, reading);
}

// How much of the line on either side of DOS's cut the warning shows.
constexpr std::size_t cutContext = 12;

// What a line longer than a DOS keeps turns into there; nothing for a line every DOS keeps
// whole.
std::string longLineWarning(const PromptLine &prompt) {
    // 127 is the lowest limit of the three models (the others keep 253 and 4094), so a line within
    // it needs no warning.
    const std::uint64_t shortest = msDos.keptLineLength;
    if (prompt.length <= shortest) {
        return {};
    }
    const std::string_view line = prompt.line;
    // The line must hold at least as many bytes as MS-DOS keeps, or substr throws. The two
    // excerpts meet at the cut: bytes 115 to 126 are the last ones kept, 127 to 138 the first ones
    // lost, fewer if the line ends sooner.
    const std::string kept(line.substr(shortest - cutContext, cutContext));
    const std::string lost(line.substr(shortest, cutContext));
    std::string warning = "Too long for DOS: the line has " + std::to_string(prompt.length) +
                          " characters. DOS 6.22 keeps the first " + std::to_string(shortest) +
                          " of a batch-file line and cuts this one after character " +
                          std::to_string(shortest) + ", between " + quoted(printable(kept)) +
                          " and " + quoted(printable(lost)) + ". ";
    // The warning grows with the length: 200 characters are too many for MS-DOS alone, 300 also
    // stop FreeDOS's batch file, and past 4094 DOSBox-X cuts the line as well.
    if (prompt.length > freeDos.keptLineLength) {
        warning += "FreeDOS reads at most " + std::to_string(freeDos.keptLineLength) +
                   " and stops the whole batch file at this line (\"Line too long\"). ";
    }
    const bool dosBoxXKeepsIt = prompt.length <= dosBoxX.keptLineLength;
    return warning + "DOSBox-X keeps " + std::to_string(dosBoxX.keptLineLength) + " characters" +
           (dosBoxXKeepsIt ? ": all of it.\n" : " and cuts it there.\n");
}

// For each part, what the other DOSes make of it where that is something else; nothing where
// they read the text into other parts.
std::vector<std::string> notesOnOtherDoses(const std::vector<ExplainedPart> &parts,
                                           std::string_view promptText, const DosModel &dos) {
    // One entry for each part, empty where there is nothing to say, so that explanationText can
    // walk both lists with one index.
    std::vector<std::string> notes(parts.size());
    for (const DosModel *other : dosModels) {
        if (other == &dos) {
            continue;
        }
        // Starts a reading of its own with bold off, so nothing carries over from the explanation
        // being compared.
        const std::vector<ExplainedPart> otherParts = explainPrompt(promptText, *other);
        // Parts are paired by position, which has a sense only when both DOSes split the text into
        // equally many.
        if (otherParts.size() != parts.size()) {
            continue;
        }
        for (std::size_t index = 0; index < parts.size(); ++index) {
            // Equal counts do not prove equal splits, so the written text of each pair is compared
            // as well. A part whose text differs gets no note from this DOS.
            if (otherParts[index].written == parts[index].written &&
                otherParts[index].meaning != parts[index].meaning) {
                notes[index] += std::string(notes[index].empty() ? "" : "; ") + "in " +
                                std::string(other->title) + ": " + otherParts[index].meaning;
            }
        }
    }
    return notes;
}

std::size_t displayWidth(std::string_view utf8) {
    // Counts the bytes that do not continue a UTF-8 character (those of the form 10xxxxxx), so a
    // character of two or three bytes takes one column. Padding by byte count would leave such
    // rows short.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    }));
}

std::string shownPart(const ExplainedPart &part) {
    const std::string written = printable(part.written);
    // Quotes make blanks at the ends of literal text visible.
    return part.literal ? quoted(written) : written;
}

} // namespace

std::vector<ExplainedPart> explainPrompt(std::string_view promptText, const DosModel &dos) {
    std::vector<ExplainedPart> parts;
    Reading reading{dos};
    // The commands must be taken in the text's order, since meaningOf may change the reading for
    // those after it.
    for (const PromptCommand &command : readPrompt(promptText, dos)) {
        parts.push_back({command.written, meaningOf(command, reading),
                         command.kind == PromptCommandKind::text});
    }
    return parts;
}

std::string explanationText(const PromptLine &prompt, const DosModel &dos) {
    const std::vector<ExplainedPart> parts = explainPrompt(prompt.text, dos);
    const std::vector<std::string> notes = notesOnOtherDoses(parts, prompt.text, dos);
    std::size_t column = 0;
    for (const ExplainedPart &part : parts) {
        // Measured on the shown form, quotes included, because that is what gets padded.
        column = std::max(column, displayWidth(shownPart(part)));
    }
    column = std::min(column, widestPartColumn);
    std::string text = printable(prompt.line) + "\n";
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const std::string written = shownPart(parts[index]);
        const std::size_t width = displayWidth(written);
        // With a column of 20, a part 5 wide gets 15 blanks and then the gap; one 26 wide gets the
        // gap alone, and the test keeps the unsigned subtraction from wrapping. The meaning goes
        // through printable too, since it may quote a sequence's raw command byte.
        text += written + std::string(width < column ? column - width : 0, ' ') +
                std::string(columnGap) + printable(parts[index].meaning) + "\n";
        if (!notes[index].empty()) {
            // Indented by the column and the gap, so the note stands under the meaning it belongs
            // to.
            text += std::string(column, ' ') + std::string(columnGap) + "(" +
                    printable(notes[index]) + ")\n";
        }
    }
    // The warning is an empty string for a line that fits every DOS, which adds nothing here.
    return text + longLineWarning(prompt);
}

} // namespace dosprompt
