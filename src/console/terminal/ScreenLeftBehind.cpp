/*
 * Builds, without writing them, the bytes that leave the last screen above the shell's prompt. The
 * window's old content is scrolled out, the frame drawn, then the cursor sent to a line worked out
 * from what the screen shows. Each step appends to one string, in the order the terminal must
 * receive it.
 */
#include "console/terminal/ScreenLeftBehind.hpp"

#include <algorithm>

namespace console {

namespace {

bool showsNothing(const Cell &cell) {
    constexpr std::uint8_t nul = 0;
    constexpr std::uint8_t blankGlyph = 255;
    const bool blankCharacter =
        cell.character == ' ' || cell.character == nul || cell.character == blankGlyph;
    return blankCharacter && cell.background == black;
}

} // namespace

int lineForTheShell(const Screen &screen, const ScreenLayout &layout, int windowRows,
                    int windowColumns) {
    const bool hasSurround = windowRows > screenRows || windowColumns > screenColumns;
    // A coloured surround reaches the window's bottom line, so what the rows hold no longer
    // matters.
    if (hasSurround && screen.colours().border != black) {
        return windowRows;
    }
    int row = screenRows;
    while (row >= 1 &&
           std::all_of(&screen.cell(row, 1), &screen.cell(row, 1) + screenColumns, showsNothing)) {
        --row;
    }
    if (row == 0) {
        return 0;
    }
    return std::min(layout.top + row, windowRows);
}

void goToTheShellsLine(FrameWriter &frames, std::string &out, int line, int windowRows,
                       std::string_view clearBelow) {
    out += frames.plainLook();
    if (line >= windowRows) {
        frames.moveTo(out, windowRows - 1, 0);
        out += '\n';
        frames.forget();
    } else {
        frames.moveTo(out, line, 0);
    }
    out += clearBelow;
    // The kernel counts columns through escape sequences too: back to its column 0.
    out += '\r';
}

std::string screenLeftBehind(FrameWriter &frames, const Screen &screen, int windowRows,
                             int windowColumns, std::string_view clearBelow) {
    if (windowRows <= 0 || windowColumns <= 0) {
        return {};
    }
    std::string out;
    frames.forget();
    frames.moveTo(out, windowRows - 1, 0);
    // One line feed per window row, sent from the bottom line, scrolls all the old content out.
    out.append(static_cast<std::size_t>(windowRows), '\n');
    frames.forget();
    const ScreenLayout layout = layoutInWindow(windowRows, windowColumns);
    out += frames.update(screen, layout, windowRows, windowColumns);
    goToTheShellsLine(frames, out, lineForTheShell(screen, layout, windowRows, windowColumns),
                      windowRows, clearBelow);
    return out;
}

} // namespace console
