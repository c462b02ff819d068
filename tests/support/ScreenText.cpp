#include "ScreenText.hpp"

namespace testing_support {

std::string trimmedRow(const console::Screen &screen, int row) {
    std::string text = screen.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string textAt(const console::Screen &screen, int row, int column, int length) {
    return screen.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                      static_cast<std::size_t>(length));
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
