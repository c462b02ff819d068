/*
 * Writes a snapshot of a screen of 25 rows by 80 columns as text. One pass over the cells fills
 * the glyph, foreground and background parts side by side, and they are joined at the end with the
 * cursor's line. A cell that the format cannot express throws.
 */
#include "DosScreenFile.hpp"

#include <sstream>
#include <stdexcept>

namespace dos_sessions {

using pty::ScreenSnapshot;
using pty::TerminalColour;

namespace {

// A terminal palette index as a PC colour number: the terminal's order is red, green, blue
// from the low bit, the PC's blue, green, red.
int pcColour(const TerminalColour &colour) {
    if (colour.kind != TerminalColour::Kind::indexed || colour.index > 15) {
        throw std::runtime_error("a cell in a colour outside the 16 of the palette");
    }
    const int index = colour.index;
    // Bits 0 and 2 change places, and green and the bright bit stay: 1 (red) becomes 4, and 9
    // becomes 12.
    return (index & 8) | ((index & 1) << 2) | (index & 2) | ((index & 4) >> 2);
}

} // namespace

std::string dosScreenFile(const ScreenSnapshot &shown) {
    std::ostringstream text;
    std::ostringstream foreground;
    std::ostringstream background;
    text << "text:\n";
    // Hexadecimal keeps each colour from 0 to 15 to one digit, so a digit's place in its line is
    // the cell's column.
    foreground << "foreground:\n" << std::hex;
    background << "background:\n" << std::hex;
    for (int row = 1; row <= 25; ++row) {
        text << '|' << shown.text(row, 1, 80) << "|\n";
        for (int column = 1; column <= 80; ++column) {
            const auto &cell = shown.cell(row, column);
            if (cell.reverse) {
                throw std::runtime_error("a cell in the terminal's reverse video");
            }
            // Bold sets the bright bit, and a colour that is already bright stays as it is.
            foreground << (pcColour(cell.foreground) | (cell.bold ? 8 : 0));
            background << (pcColour(cell.background) | (cell.blink ? 8 : 0));
        }
        foreground << '\n';
        background << '\n';
    }
    std::string cursor = "cursor: hidden\n";
    if (shown.cursorVisible) {
        cursor = "cursor: " + std::to_string(shown.cursorRow) + " " +
                 std::to_string(shown.cursorColumn) + "\n";
    }
    return text.str() + foreground.str() + background.str() + cursor;
}

} // namespace dos_sessions
