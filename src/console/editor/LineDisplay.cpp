/*
 * Maps a line being edited onto screen cells and redraws only what changed. draw strips the bells,
 * rewrites cells reached earlier in place, lets new cells wrap and scroll, then blanks leftovers.
 * rows_ records where each row of the line now stands and must follow every scroll, since all
 * positions are computed from it. reachedCells_ only grows, so a shortened line keeps its rows.
 */
#include "console/editor/LineDisplay.hpp"

#include <algorithm>
#include <utility>

namespace console {

namespace {

constexpr char bellCharacter = static_cast<char>(bellCode);
constexpr char blank = ' ';

// Converts an index in the line to a cell number by leaving out bells: with one bell among the
// first five characters, index 5 is cell 4.
std::size_t cellsBefore(std::string_view line, std::size_t index) {
    const std::string_view before = line.substr(0, index);
    return before.size() -
           static_cast<std::size_t>(std::count(before.begin(), before.end(), bellCharacter));
}

std::string glyphsOf(std::string_view line) {
    std::string glyphs;
    std::copy_if(line.begin(), line.end(), std::back_inserter(glyphs),
                 [](char character) { return character != bellCharacter; });
    return glyphs;
}

} // namespace

// Rows 25, 1 and 2 become 25 and 1: the first stays, the second is dropped, the third moves up.
void moveUpByAScroll(std::vector<int> &rows) {
    std::vector<int> moved;
    for (const int row : rows) {
        if (row > scrollWindowBottom) {
            moved.push_back(row);
        } else if (row > 1) {
            moved.push_back(row - 1);
        }
    }
    rows = std::move(moved);
}

LineDisplay::LineDisplay(Console &console)
    : console_(console),
      startColumn_(console.screen().cursor().column), rows_{console.screen().cursor().row} {}

// With 80 columns, a line starting in column 11 has 70 cells in its first row.
std::size_t LineDisplay::firstRowCells() const {
    return static_cast<std::size_t>(screenColumns + 1 - startColumn_);
}

LineDisplay::Position LineDisplay::positionOfCell(std::size_t cell) const {
    if (cell < firstRowCells()) {
        return {rows_.front(), startColumn_ + static_cast<int>(cell)};
    }
    const std::size_t rest = cell - firstRowCells();
    const auto columns = static_cast<std::size_t>(screenColumns);
    return {rows_.at(rowIndexOfCell(cell)), 1 + static_cast<int>(rest % columns)};
}

// With 70 cells in the first row, cell 69 gives index 0, cell 70 gives 1 and cell 150 gives 2.
std::size_t LineDisplay::rowIndexOfCell(std::size_t cell) const {
    if (cell < firstRowCells()) {
        return 0;
    }
    return 1 + (cell - firstRowCells()) / static_cast<std::size_t>(screenColumns);
}

// Counts up to the last reached cell, because rows_ may already hold a further row that only the
// next cell would use.
std::vector<int> LineDisplay::rowsReached() const {
    if (reachedCells_ == 0) {
        return {};
    }
    const auto rows = static_cast<std::ptrdiff_t>(rowIndexOfCell(reachedCells_ - 1) + 1);
    return {rows_.begin(), rows_.begin() + rows};
}

int LineDisplay::columnOf(std::string_view line, std::size_t cursor) const {
    return positionOfCell(cellsBefore(line, cursor)).column;
}

// Uses printTextInRow so that rewriting column 80 cannot step to the next row or scroll, which
// would make rows_ wrong.
void LineDisplay::putInPlace(std::size_t cell, unsigned char glyph) {
    const Position position = positionOfCell(cell);
    console_.locate(position.row, position.column);
    const char character = static_cast<char>(glyph);
    console_.printTextInRow(std::string_view(&character, 1));
}

// Appends the cell at reachedCells_, whose row is already in rows_; filling a row must therefore
// add the next one before returning.
void LineDisplay::writeNewCell(unsigned char glyph) {
    const Position position = positionOfCell(reachedCells_);
    console_.locate(position.row, position.column);
    console_.writeCharacter(glyph);
    ++reachedCells_;
    if (position.column < screenColumns) {
        return;
    }
    // The glyph filled the row, and the line step that followed it went to the next row or,
    // from row 24 or 25, scrolled rows 1 to 24 up under the line. A line holds at most 255
    // characters, so its rows never scroll off the top.
    if (position.row >= scrollWindowBottom) {
        // Shift first, then append: rows 23 and 24 become 22 and 23, and the new row is 24. A line
        // on row 25 keeps that row and also continues on 24.
        moveUpByAScroll(rows_);
        rows_.push_back(scrollWindowBottom);
    } else {
        rows_.push_back(position.row + 1);
    }
}

void LineDisplay::draw(std::string_view line, std::size_t cursor) {
    const std::string glyphs = glyphsOf(line);
    const std::size_t inPlace = std::min(glyphs.size(), reachedCells_);
    for (std::size_t cell = 0; cell < inPlace; ++cell) {
        // A reached cell beyond the shown glyphs is blank on the screen, so it is written without
        // a comparison.
        if (cell >= shownGlyphs_.size() || shownGlyphs_[cell] != glyphs[cell]) {
            putInPlace(cell, static_cast<unsigned char>(glyphs[cell]));
        }
    }
    for (std::size_t cell = reachedCells_; cell < glyphs.size(); ++cell) {
        writeNewCell(static_cast<unsigned char>(glyphs[cell]));
    }
    // shownGlyphs_ still holds the previous line here: going from "abc" to "ab" blanks cell 2.
    for (std::size_t cell = glyphs.size(); cell < shownGlyphs_.size(); ++cell) {
        putInPlace(cell, blank);
    }
    shownGlyphs_ = glyphs;
    const Position position = positionOfCell(cellsBefore(line, cursor));
    console_.locate(position.row, position.column);
}

} // namespace console
