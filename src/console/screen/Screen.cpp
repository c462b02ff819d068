/*
 * Applies characters and cursor moves to an in-memory grid of cells. writeCharacter acts on the
 * control codes and sends other codes through putGlyph, while lineStep moves down a row or has
 * scrollUp shift the window. The changing methods end up in changed(), and one character can raise
 * the version several times.
 */
#include "console/screen/Screen.hpp"

#include <algorithm>

namespace console {

namespace {

constexpr std::uint8_t formFeedCode = 12;
constexpr std::uint8_t cursorRightCode = 28;
constexpr std::uint8_t cursorLeftCode = 29;

} // namespace

Screen::Screen() {
    clear();
}

Cell &Screen::at(int row, int column) {
    return cells_[cellIndex(row, column)];
}

Cell Screen::inCurrentColours(std::uint8_t character) const {
    return Cell{character, colours_.foreground, colours_.background, colours_.blink};
}

void Screen::setColours(const Colours &colours) {
    colours_ = colours;
    changed();
}

// Row must be 1 to 25 and column 1 to 80, as putGlyph makes an array index of them unchecked.
void Screen::moveCursor(int row, int column) {
    cursor_.row = row;
    cursor_.column = column;
    changed();
}

void Screen::setCursorVisible(bool visible) {
    cursor_.visible = visible;
    changed();
}

void Screen::setCursorShape(CursorShape shape) {
    cursor_.shape = shape;
    changed();
}

// The cursor's visibility and shape are kept.
void Screen::clear() {
    cells_.fill(inCurrentColours(' '));
    cursor_.row = 1;
    cursor_.column = 1;
    changed();
}

void Screen::scrollUp(int lastRow) {
    const auto rowLength = static_cast<std::ptrdiff_t>(screenColumns);
    auto windowEnd = cells_.begin() + lastRow * rowLength;
    // With lastRow 24, cells 80 to 1919 move to 0 to 1839 and row 24 is then blanked. Copying
    // forwards is right for the overlap, since the target starts before the source.
    std::copy(cells_.begin() + rowLength, windowEnd, cells_.begin());
    std::fill(windowEnd - rowLength, windowEnd, inCurrentColours(' '));
    changed();
}

void Screen::lineStep() {
    if (cursor_.row >= scrollWindowBottom) {
        scrollUp(scrollWindowBottom);
        // Brings a cursor on row 25 back to row 24.
        cursor_.row = scrollWindowBottom;
    } else {
        ++cursor_.row;
    }
    cursor_.column = 1;
    changed();
}

void Screen::putGlyph(std::uint8_t code) {
    at(cursor_.row, cursor_.column) = inCurrentColours(code);
    changed();
}

void Screen::writeGlyphInRow(std::uint8_t code) {
    putGlyph(code);
    cursor_.column = std::min(cursor_.column + 1, screenColumns);
}

CharacterEffect Screen::writeCharacter(std::uint8_t code) {
    switch (code) {
    case carriageReturnCode:
    case lineFeedCode:
        lineStep();
        return CharacterEffect::none;
    case bellCode:
        return CharacterEffect::bell;
    case formFeedCode:
        clear();
        return CharacterEffect::none;
    case cursorRightCode:
        if (cursor_.column == screenColumns) {
            lineStep();
        } else {
            ++cursor_.column;
            changed();
        }
        return CharacterEffect::none;
    case cursorLeftCode:
        if (cursor_.column > 1) {
            --cursor_.column;
        } else if (cursor_.row > 1) {
            --cursor_.row;
            cursor_.column = screenColumns;
        }
        // Counts as a change even at row 1, column 1, where the cursor stays put.
        changed();
        return CharacterEffect::none;
    case tabCode:
        // Writes at least one blank, so column 9 goes on to 17. From column 80 the blank wraps to
        // column 1, which ends the loop.
        do {
            writeCharacter(' ');
        } while ((cursor_.column - 1) % tabWidth != 0);
        return CharacterEffect::none;
    default:
        putGlyph(code);
        // The wrap comes at once, so a glyph in column 80 of row 24 already scrolls the window.
        if (cursor_.column == screenColumns) {
            lineStep();
        } else {
            ++cursor_.column;
        }
        return CharacterEffect::none;
    }
}

} // namespace console
