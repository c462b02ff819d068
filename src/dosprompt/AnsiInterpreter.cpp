/*
 * Plays a prompt's output onto a screen as DOS and its console driver would. Each byte passes a
 * kernel stage, which counts columns and expands tabs, then a driver stage, where the reader tells
 * plain characters from escape sequences; the result moves the cursor, changes the colours or
 * draws a glyph. A sequence that is already parsed skips the reader but is still counted. The
 * reader, the column count, the attribute and the wrap setting last from one command to the next,
 * so commands must come in output order.
 */
#include "dosprompt/AnsiInterpreter.hpp"

#include "console/screen/ColourBits.hpp"
#include "dosprompt/AnsiCommands.hpp"

#include <algorithm>

namespace dosprompt {

namespace {

using console::backspaceCode;
using console::bellCode;
using console::carriageReturnCode;
using console::deleteCode;
using console::firstPrintable;
using console::lineFeedCode;
using console::screenColumns;
using console::screenRows;
using console::tabCode;
using console::tabWidth;

// A parameter the sequence lacks reads as 0, so callers need not check how many there are.
int parameter(const AnsiSequence &sequence, std::size_t index) {
    return index < sequence.parameters.size() ? sequence.parameters[index] : 0;
}

// The first parameter, with 0 (or none) counting as 1.
int count(const AnsiSequence &sequence) {
    return std::max(parameter(sequence, 0), 1);
}

} // namespace

AnsiInterpreter::AnsiInterpreter(console::Screen &screen, const ConsoleDriver &driver)
    : screen_(screen), driver_(driver),
      reader_(driver.parameterLimit, driver.escapeTakesNextCharacter), attribute_(normalAttribute) {
    // The initializer sets only the field; this call gives the screen the matching colours.
    setAttribute(normalAttribute);
}

void AnsiInterpreter::carryOut(const PromptCommand &command, std::string_view output) {
    // After an unfinished sequence the driver takes in whatever comes next as it comes.
    if (command.kind != PromptCommandKind::sequence || reader_.holding()) {
        write(output);
        return;
    }
    // The sequence is performed from its parsed form, so its bytes are only counted here. Sending
    // them through write as well would carry it out twice.
    const std::string_view sequence = output.substr(0, command.sequenceLength);
    for (const char character : sequence) {
        countColumn(static_cast<std::uint8_t>(character));
    }
    perform(command.sequence);
    write(output.substr(sequence.size()));
}

void AnsiInterpreter::write(std::string_view characters) {
    for (const char character : characters) {
        kernelOutput(static_cast<std::uint8_t>(character));
    }
}

// The DOS kernel counts the columns it has written to expand a tab into blanks; the escape
// sequences it passes on count like any other printable characters.
void AnsiInterpreter::kernelOutput(std::uint8_t code) {
    if (code == tabCode) {
        // At least one blank is written, so a tab at a tab stop goes on to the next one. Each
        // blank raises the count by one, which ends the loop.
        do {
            kernelOutput(' ');
        } while (kernelColumn_ % tabWidth != 0);
        return;
    }
    countColumn(code);
    driverOutput(code);
}

// The count follows the bytes, not the cursor: a sequence that moves the cursor leaves
// kernelColumn_ alone except for its own printable characters, and the count does not start again
// at the screen's right edge. Tab stops can therefore differ from the columns on the screen.
void AnsiInterpreter::countColumn(std::uint8_t code) {
    if (code == carriageReturnCode) {
        kernelColumn_ = 0;
    } else if (code == backspaceCode) {
        kernelColumn_ = std::max(kernelColumn_ - 1, 0);
    } else if (code >= firstPrintable && code != deleteCode) {
        ++kernelColumn_;
    }
}

void AnsiInterpreter::driverOutput(std::uint8_t code) {
    switch (reader_.take(code)) {
    case AnsiSequenceReader::Step::character:
        characterOut(code);
        return;
    case AnsiSequenceReader::Step::sequence:
        perform(reader_.sequence());
        return;
    case AnsiSequenceReader::Step::held:
    case AnsiSequenceReader::Step::dropped:
        return;
    }
}

void AnsiInterpreter::perform(const AnsiSequence &sequence) {
    // Rows and columns count from 1. The position is read before anything moves, so the cases
    // below can work from it or return to it.
    const console::Cursor cursor = screen_.cursor();
    const AnsiAction action = ansiActionFor(sequence.command, driver_);
    switch (action) {
    case AnsiAction::cursorUp:
        // Moves stop at the edge: from row 3, up 5 gives -2, which becomes row 1.
        screen_.moveCursor(std::max(cursor.row - count(sequence), 1), cursor.column);
        return;
    case AnsiAction::cursorDown:
        screen_.moveCursor(std::min(cursor.row + count(sequence), screenRows), cursor.column);
        return;
    case AnsiAction::cursorRight:
        screen_.moveCursor(cursor.row, std::min(cursor.column + count(sequence), screenColumns));
        return;
    case AnsiAction::cursorLeft:
        screen_.moveCursor(cursor.row, std::max(cursor.column - count(sequence), 1));
        return;
    case AnsiAction::cursorPosition:
        // A row below the screen makes ANSI.SYS ignore the whole move, and others stop at the
        // last row; a column past the right edge stops at it.
        if (count(sequence) <= screenRows || !driver_.rowPastScreenIgnored) {
            // On a screen of 25 rows and 80 columns, "30;100" goes to row 25, column 80 where the
            // row is not ignored. With no second parameter the column is 0, raised to 1.
            screen_.moveCursor(std::min(count(sequence), screenRows),
                               std::clamp(parameter(sequence, 1), 1, screenColumns));
        }
        return;
    case AnsiAction::clearScreen:
        // Whatever its parameter, the whole screen.
        screen_.clear();
        return;
    case AnsiAction::clearLine:
        // Each blank is placed by its own move, up to and including the last column, and the
        // cursor then returns to where it was.
        for (int column = cursor.column; column <= screenColumns; ++column) {
            screen_.moveCursor(cursor.row, column);
            screen_.writeGlyphInRow(' ');
        }
        screen_.moveCursor(cursor.row, cursor.column);
        return;
    case AnsiAction::attributes:
        selectGraphicRendition(sequence);
        return;
    case AnsiAction::saveCursor:
        // There is one saved position; a second save replaces the first.
        savedRow_ = cursor.row;
        savedColumn_ = cursor.column;
        return;
    case AnsiAction::restoreCursor:
        screen_.moveCursor(savedRow_, savedColumn_);
        return;
    case AnsiAction::setMode:
    case AnsiAction::resetMode:
        setMode(sequence, action == AnsiAction::setMode);
        return;
    case AnsiAction::reportCursor:
    case AnsiAction::redefineKey:
    case AnsiAction::extendedKeys:
    case AnsiAction::cursorReport:
    case AnsiAction::nothing:
        return;
    case AnsiAction::notACommand:
        if (driver_.otherCommandShown) {
            // The command character was counted when it came in, so it goes straight to the screen
            // stage and not through kernelOutput, which would count it again.
            characterOut(sequence.command);
        }
        return;
    }
}

void AnsiInterpreter::setMode(const AnsiSequence &sequence, bool set) {
    const int mode = parameter(sequence, 0);
    if (mode == wrapMode) {
        wrap_ = set;
    } else if (mode >= firstTextMode && mode <= lastTextMode) {
        // Setting or resetting a text mode clears alike. The clearing runs under default colours,
        // unlike clearScreen, which uses the current ones. The old colours are then put back, as
        // attribute_ has not changed and must still match the screen.
        const console::Colours colours = screen_.colours();
        screen_.setColours(console::Colours{});
        screen_.clear();
        screen_.setColours(colours);
    }
}

void AnsiInterpreter::selectGraphicRendition(const AnsiSequence &sequence) {
    std::uint8_t attribute = attribute_;
    // Parameters build on each other from left to right: "0;1;31" gives 0x07, then 0x0f, then
    // 0x0c, while "31;0" ends at 0x07. The screen gets only the final value.
    for (const std::uint8_t value : sequence.parameters) {
        attribute = withAttribute(attribute, value, driver_);
    }
    setAttribute(attribute);
}

// Sets the byte and the screen's colours together. Later parameters are worked out from
// attribute_, so a change to one without the other would make them start from colours the screen
// does not show.
void AnsiInterpreter::setAttribute(std::uint8_t attribute) {
    attribute_ = attribute;
    console::Colours colours;
    colours.foreground = attribute & console::attributeForegroundBits;
    colours.background =
        (attribute >> console::attributeBackgroundShift) & console::attributeBackgroundBits;
    colours.blink = (attribute & console::attributeBlinkBit) != 0;
    screen_.setColours(colours);
}

// The column stays as it is; going to the row's start takes a carriage return as well. On the last
// row the screen scrolls and the cursor is not moved here.
void AnsiInterpreter::lineFeed() {
    const console::Cursor cursor = screen_.cursor();
    if (cursor.row == screenRows) {
        screen_.scrollUp(screenRows);
    } else {
        screen_.moveCursor(cursor.row + 1, cursor.column);
    }
}

void AnsiInterpreter::characterOut(std::uint8_t code) {
    const console::Cursor cursor = screen_.cursor();
    switch (code) {
    case carriageReturnCode:
        screen_.moveCursor(cursor.row, 1);
        return;
    case lineFeedCode:
        lineFeed();
        return;
    case bellCode:
        return;
    case backspaceCode:
        // Backspace only moves the cursor, stopping at column 1; the glyph there is not erased.
        screen_.moveCursor(cursor.row, std::max(cursor.column - 1, 1));
        return;
    default:
        screen_.writeGlyphInRow(code);
        // The test uses the column from before the glyph was written, so a glyph in the last
        // column wraps at once and not when the next one comes. The column is set to 1 first
        // because lineFeed keeps it.
        if (cursor.column == screenColumns && wrap_) {
            screen_.moveCursor(cursor.row, 1);
            lineFeed();
        }
        return;
    }
}

} // namespace dosprompt
