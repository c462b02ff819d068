#include "dosprompt/AnsiInterpreter.hpp"

#include "dosprompt/DosCodes.hpp"

#include <algorithm>
#include <array>

namespace dosprompt {

namespace {

using console::bellCode;
using console::carriageReturnCode;
using console::lineFeedCode;
using console::screenColumns;
using console::screenRows;
using console::tabCode;
using console::tabWidth;

constexpr std::uint8_t backspaceCode = 8;
constexpr std::uint8_t firstCountedCode = 0x20;
constexpr std::uint8_t deleteCode = 0x7f;

// The attribute byte of a text screen: foreground in bits 0 to 3 (bit 3 the bright half),
// background in bits 4 to 6, blink in bit 7.
constexpr std::uint8_t normalAttribute = 0x07;
constexpr std::uint8_t foregroundBits = 0x0f;
constexpr std::uint8_t backgroundBits = 0x07;
constexpr int backgroundShift = 4;
constexpr std::uint8_t blinkBit = 0x80;

// How each attribute parameter changes the attribute: kept bits, then added bits. Reverse and
// concealed keep the bright and blink bits, as the driver does.
struct AttributeChange {
    std::uint8_t parameter;
    std::uint8_t keep;
    std::uint8_t add;
};
constexpr std::array<AttributeChange, 22> attributeChanges{{
    {0, 0x00, 0x07},  {1, 0xff, 0x08},  {4, 0xf8, 0x01},  {5, 0xff, 0x80},  {7, 0xf8, 0x70},
    {8, 0x88, 0x00},  {30, 0xf8, 0x00}, {31, 0xf8, 0x04}, {32, 0xf8, 0x02}, {33, 0xf8, 0x06},
    {34, 0xf8, 0x01}, {35, 0xf8, 0x05}, {36, 0xf8, 0x03}, {37, 0xf8, 0x07}, {40, 0x8f, 0x00},
    {41, 0x8f, 0x40}, {42, 0x8f, 0x20}, {43, 0x8f, 0x60}, {44, 0x8f, 0x10}, {45, 0x8f, 0x50},
    {46, 0x8f, 0x30}, {47, 0x8f, 0x70},
}};

// The driver keeps a bounded parameter buffer; what goes beyond it is dropped.
constexpr std::size_t parameterLimit = 64;
constexpr int decimalBase = 10;
// Screen modes 2 and 3 are 80x25 text: setting one clears the screen.
constexpr int firstTextMode = 2;
constexpr int lastTextMode = 3;

bool isDigit(std::uint8_t code) {
    return code >= '0' && code <= '9';
}

} // namespace

AnsiInterpreter::AnsiInterpreter(console::Screen &screen)
    : screen_(screen), attribute_(normalAttribute) {
    setAttribute(normalAttribute);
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
        do {
            kernelOutput(' ');
        } while (kernelColumn_ % tabWidth != 0);
        return;
    }
    if (code == carriageReturnCode) {
        kernelColumn_ = 0;
    } else if (code == backspaceCode) {
        kernelColumn_ = std::max(kernelColumn_ - 1, 0);
    } else if (code >= firstCountedCode && code != deleteCode) {
        ++kernelColumn_;
    }
    driverOutput(code);
}

void AnsiInterpreter::driverOutput(std::uint8_t code) {
    switch (state_) {
    case State::text:
        if (code == escapeCharacter) {
            state_ = State::escape;
        } else {
            characterOut(code);
        }
        return;
    case State::escape:
        // Without its bracket the escape is dropped and the character shown.
        if (code == controlSequenceIntroducer) {
            parameters_.assign(1, 0);
            state_ = State::parameters;
        } else {
            state_ = State::text;
            driverOutput(code);
        }
        return;
    case State::parameters:
        parameterCharacter(code);
        return;
    case State::quoted:
        if (code == quote_) {
            state_ = State::parameters;
        } else if (parameters_.size() < parameterLimit) {
            parameters_.back() = code;
            parameters_.push_back(0);
        }
        return;
    }
}

void AnsiInterpreter::parameterCharacter(std::uint8_t code) {
    if (code == ';') {
        if (parameters_.size() < parameterLimit) {
            parameters_.push_back(0);
        }
    } else if (isDigit(code)) {
        // Each parameter is one byte, so large numbers wrap around.
        parameters_.back() =
            static_cast<std::uint8_t>(parameters_.back() * decimalBase + (code - '0'));
    } else if (code == '=' || code == '?') {
        // Mode prefixes: no meaning of their own.
    } else if (code == '"' || code == '\'') {
        quote_ = code;
        state_ = State::quoted;
    } else {
        state_ = State::text;
        carryOut(code);
    }
}

int AnsiInterpreter::parameter(std::size_t index) const {
    return index < parameters_.size() ? parameters_[index] : 0;
}

int AnsiInterpreter::count() const {
    return std::max(parameter(0), 1);
}

void AnsiInterpreter::carryOut(std::uint8_t command) {
    const console::Cursor cursor = screen_.cursor();
    switch (command) {
    case 'A':
        screen_.moveCursor(std::max(cursor.row - count(), 1), cursor.column);
        return;
    case 'B':
        screen_.moveCursor(std::min(cursor.row + count(), screenRows), cursor.column);
        return;
    case 'C':
        screen_.moveCursor(cursor.row, std::min(cursor.column + count(), screenColumns));
        return;
    case 'D':
        screen_.moveCursor(cursor.row, std::max(cursor.column - count(), 1));
        return;
    case 'H':
    case 'f':
        // A row below the screen makes the driver ignore the whole move; a column past the
        // right edge stops at it.
        if (count() <= screenRows) {
            screen_.moveCursor(count(), std::clamp(parameter(1), 1, screenColumns));
        }
        return;
    case 'J':
        // Whatever its parameter, the whole screen.
        screen_.clear();
        return;
    case 'K':
        for (int column = cursor.column; column <= screenColumns; ++column) {
            screen_.moveCursor(cursor.row, column);
            screen_.writeGlyphInRow(' ');
        }
        screen_.moveCursor(cursor.row, cursor.column);
        return;
    case 'm':
        selectGraphicRendition();
        return;
    case 's':
        savedRow_ = cursor.row;
        savedColumn_ = cursor.column;
        return;
    case 'u':
        screen_.moveCursor(savedRow_, savedColumn_);
        return;
    case 'h':
    case 'l':
        if (parameter(0) == wrapMode) {
            wrap_ = command == 'h';
        } else if (parameter(0) >= firstTextMode && parameter(0) <= lastTextMode) {
            const console::Colours colours = screen_.colours();
            screen_.setColours(console::Colours{});
            screen_.clear();
            screen_.setColours(colours);
        }
        return;
    case 'n': // the cursor position report goes to the keyboard
    case 'p': // key reassignment
    case 'q': // extended keys on or off
    case 'R': // a cursor position report
        return;
    default:
        // Not a command of the driver: the character is shown.
        characterOut(command);
        return;
    }
}

void AnsiInterpreter::selectGraphicRendition() {
    std::uint8_t attribute = attribute_;
    for (const std::uint8_t value : parameters_) {
        const auto change = std::find_if(
            attributeChanges.begin(), attributeChanges.end(),
            [value](const AttributeChange &entry) { return entry.parameter == value; });
        // Parameters the driver does not know change nothing.
        if (change != attributeChanges.end()) {
            attribute = static_cast<std::uint8_t>((attribute & change->keep) | change->add);
        }
    }
    setAttribute(attribute);
}

void AnsiInterpreter::setAttribute(std::uint8_t attribute) {
    attribute_ = attribute;
    console::Colours colours;
    colours.foreground = attribute & foregroundBits;
    colours.background = (attribute >> backgroundShift) & backgroundBits;
    colours.blink = (attribute & blinkBit) != 0;
    screen_.setColours(colours);
}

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
        screen_.moveCursor(cursor.row, std::max(cursor.column - 1, 1));
        return;
    default:
        screen_.writeGlyphInRow(code);
        if (cursor.column == screenColumns && wrap_) {
            screen_.moveCursor(cursor.row, 1);
            lineFeed();
        }
        return;
    }
}

} // namespace dosprompt
