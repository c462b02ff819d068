#pragma once

#include "console/Console.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Keeps the screen in step with a line being edited. The line starts at the cursor as it stands
// when the display is made; its characters follow one another by the character rule, so the line
// runs on into the next rows, and when a row of it scrolls the screen, its earlier rows move up
// with the scroll (a first row on row 25 stays where it is). A bell character takes no cell.
class LineDisplay {
public:
    explicit LineDisplay(Console &console);

    // Draws the line on the screen, blanking cells it no longer reaches, and puts the cursor
    // before the character at index cursor. Cells that are new to the line are written by the
    // character rule; cells it reached before are rewritten in place and never scroll again.
    void draw(std::string_view line, std::size_t cursor);

    // The screen column of the cursor when it stands before the character at index cursor.
    int columnOf(std::string_view line, std::size_t cursor) const;

    // The screen rows of every cell the line has reached so far (also those blanked since),
    // its first row first.
    std::vector<int> rowsReached() const;

private:
    struct Position {
        int row;
        int column;
    };

    // How many cells of the line the row it starts in holds.
    std::size_t firstRowCells() const;
    Position positionOfCell(std::size_t cell) const;
    std::size_t rowIndexOfCell(std::size_t cell) const;
    void putInPlace(std::size_t cell, unsigned char glyph);
    void writeNewCell(unsigned char glyph);

    Console &console_;
    int startColumn_;
    // The screen row of each of the line's rows, its first row first.
    std::vector<int> rows_;
    // How many cells the line has reached so far; a row exists for each of them and for the
    // cell after the last.
    std::size_t reachedCells_ = 0;
    // The glyphs the line's first cells show now; its other reached cells are blank.
    std::string shownGlyphs_;
};

// Screen rows as a scroll of rows 1 to 24 leaves them: each moves up by one, row 1 is gone, and
// row 25, which never scrolls, stays.
void moveUpByAScroll(std::vector<int> &rows);

} // namespace console
