/*
 * Reads a screen back as text or compares its cells, so that tests can check whole rows at once.
 * The text helpers build on rowText, which gathers one row from column 1 on, while the two checks
 * stop at the first cell that differs.
 */
#include "ScreenText.hpp"

namespace testing_support {

std::string rowText(const console::Screen &screen, int row) {
    std::string text;
    text.reserve(console::screenColumns);
    for (int column = 1; column <= console::screenColumns; ++column) {
        text.push_back(static_cast<char>(screen.cell(row, column).character));
    }
    return text;
}

std::string trimmedRow(const console::Screen &screen, int row) {
    std::string text = rowText(screen, row);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string textAt(const console::Screen &screen, int row, int column, int length) {
    // Columns count from 1 and string positions from 0: column 35 is position 34.
    return rowText(screen, row)
        .substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

bool sameCells(const console::Screen &a, const console::Screen &b) {
    for (int row = 1; row <= console::screenRows; ++row) {
        for (int column = 1; column <= console::screenColumns; ++column) {
            if (!(a.cell(row, column) == b.cell(row, column))) {
                return false;
            }
        }
    }
    return true;
}

bool rowsHaveColours(const console::Screen &screen, int firstRow, int lastRow, int foreground,
                     int background) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 1; column <= console::screenColumns; ++column) {
            const console::Cell &cell = screen.cell(row, column);
            if (cell.foreground != foreground || cell.background != background) {
                return false;
            }
        }
    }
    return true;
}

} // namespace testing_support
