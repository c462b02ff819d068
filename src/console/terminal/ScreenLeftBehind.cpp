#include "console/terminal/ScreenLeftBehind.hpp"

#include "console/screen/Cp437.hpp"
#include "console/terminal/Capabilities.hpp"
#include "console/terminal/LookWriter.hpp"
#include "console/terminal/ScreenLayout.hpp"

#include <algorithm>

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

std::string screenLeftBehind(const Screen &screen, int windowRows, int windowColumns,
                             ColourSupport support) {
    const std::string cup = stringCapability("cup");
    if (cup.empty() || windowRows <= 0 || windowColumns <= 0) {
        return {};
    }
    const auto moveTo = [&cup](std::string &out, int line, int column) {
        out += tiparm(cup.c_str(), line, column);
    };
    LookWriter looks(support);
    // A screen that does not fit stands at the top left, as much of it as the window holds.
    const ScreenLayout layout = layoutInWindow(windowRows, windowColumns);
    const bool surround = layout.fits;
    // Without the terminal's wait at the right margin, the bottom right cell would scroll.
    const bool lastCellScrolls = flagCapability("am") && !flagCapability("xenl");
    const CellLook border = surroundLook(screen.colours().border, looks.support());

    std::string out;
    moveTo(out, windowRows - 1, 0);
    out.append(static_cast<std::size_t>(windowRows), '\n');
    for (int line = 0; line < windowRows; ++line) {
        moveTo(out, line, 0);
        for (int column = 0; column < windowColumns; ++column) {
            if (lastCellScrolls && line == windowRows - 1 && column == windowColumns - 1) {
                break;
            }
            const int row = line - layout.top + 1;
            const int screenColumn = column - layout.left + 1;
            const bool inScreen =
                row >= 1 && row <= screenRows && screenColumn >= 1 && screenColumn <= screenColumns;
            if (inScreen) {
                const Cell &cell = screen.cell(row, screenColumn);
                looks.change(out, lookOf(cell, looks.support()));
                appendUtf8(out, cp437Glyph(cell.character));
            } else if (surround) {
                looks.change(out, border);
                out += ' ';
            } else {
                looks.plain(out);
                out += ' ';
            }
        }
    }
    looks.plain(out);
    const Cursor &cursor = screen.cursor();
    const int cursorLine = std::min(layout.top + cursor.row - 1, windowRows - 1);
    const int cursorColumn = std::min(layout.left + cursor.column - 1, windowColumns - 1);
    moveTo(out, cursorLine, cursorColumn);
    return out;
}

} // namespace console
