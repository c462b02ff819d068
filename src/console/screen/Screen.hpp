#pragma once

#include "console/base/AsciiCodes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
// Rows 1 to 24 scroll; the bottom row never does.
inline constexpr int scrollWindowBottom = 24;

// PC text palette numbers.
enum PcColour : std::uint8_t {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    brown = 6,
    white = 7,
    darkGrey = 8,
    lightBlue = 9,
    lightGreen = 10,
    lightCyan = 11,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
    brightWhite = 15,
};

// Where the cell at row and column (both from 1) stands in a row-by-row array of all cells.
inline std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>((row - 1) * screenColumns + (column - 1));
}

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t foreground = white; // 0 to 15
    std::uint8_t background = black; // 0 to 7
    bool blink = false;

    bool operator==(const Cell &) const = default;
};

struct Colours {
    std::uint8_t foreground = white;
    std::uint8_t background = black;
    bool blink = false;
    std::uint8_t border = black;

    bool operator==(const Colours &) const = default;
};

enum class CursorShape { lowBar, block };

struct Cursor {
    int row = 1;
    int column = 1;
    bool visible = false;
    CursorShape shape = CursorShape::lowBar;

    bool operator==(const Cursor &) const = default;
};

// The bell (bellCode) sounds the beep instead of taking a cell; tabCode, lineFeedCode and
// carriageReturnCode move the cursor instead.
// A tab moves to the next column after a multiple of this many.
inline constexpr int tabWidth = 8;

// What writing one character asks of the console beyond the screen.
enum class CharacterEffect { none, bell };

// The 25x80 colour text screen: cells, current colours, cursor, and the rules for writing
// characters and scrolling. Knows nothing of terminals.
class Screen {
public:
    Screen();

    const Cell &cell(int row, int column) const { return cells_[cellIndex(row, column)]; }
    const Colours &colours() const { return colours_; }
    const Cursor &cursor() const { return cursor_; }

    void setColours(const Colours &colours);
    void moveCursor(int row, int column);
    void setCursorVisible(bool visible);
    void setCursorShape(CursorShape shape);

    // All cells blank in the current colours, cursor to row 1, column 1.
    void clear();
    // Cursor to column 1 of the next row; from row 24 or 25 the scroll window scrolls instead.
    void lineStep();
    // Rows 1 to lastRow move up by one; lastRow becomes blank in the current colours. The
    // cursor stays where it is.
    void scrollUp(int lastRow);
    // The character rule: control codes 7, 9, 10, 12, 13, 28, 29, every other code as its glyph.
    CharacterEffect writeCharacter(std::uint8_t code);
    // Puts a glyph at the cursor without advancing past the row's end: the cursor stays in
    // column 80 when the glyph lands there.
    void writeGlyphInRow(std::uint8_t code);

    // Grows by one with every change, so a viewer can tell whether anything is new.
    std::uint64_t version() const { return version_; }

private:
    Cell &at(int row, int column);
    Cell inCurrentColours(std::uint8_t character) const;
    void putGlyph(std::uint8_t code);
    void changed() { ++version_; }

    std::array<Cell, screenRows * screenColumns> cells_{};
    Colours colours_{};
    Cursor cursor_{};
    std::uint64_t version_ = 0;
};

} // namespace console
