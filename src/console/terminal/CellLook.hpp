#pragma once

#include "console/screen/Screen.hpp"
#include "console/terminal/TerminalPalette.hpp"

namespace console {

// What the terminal can do with colour.
struct ColourSupport {
    bool colours = false;       // has colours at all
    bool brightColours = false; // has the 16 colours of the PC palette
};

// A PC colour number: bit 3 makes it light; without it, one of the 8 basic colours.
inline constexpr int lightColourBit = 8;
inline constexpr int basicColourMask = 7;

// How the terminal draws a cell: terminal colour numbers, and bold standing in for a light
// foreground that the terminal cannot show.
struct CellLook {
    bool coloured = false;
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool blink = false;

    bool operator==(const CellLook &) const = default;
};

inline CellLook lookOf(const Cell &cell, ColourSupport support) {
    CellLook look;
    look.blink = cell.blink;
    int foreground = cell.foreground;
    if (!support.colours) {
        look.bold = (foreground & lightColourBit) != 0;
        return look;
    }
    if (!support.brightColours && (foreground & lightColourBit)) {
        look.bold = true;
        foreground &= basicColourMask;
    }
    look.coloured = true;
    look.foreground = terminalColour(foreground);
    look.background = terminalColour(cell.background);
    return look;
}

// The window around the 80x25 screen: blank, in the border colour.
inline CellLook surroundLook(int border, ColourSupport support) {
    CellLook look;
    if (support.colours) {
        look.coloured = true;
        look.foreground = terminalColour(white);
        look.background = terminalColour(support.brightColours ? border : border & basicColourMask);
    }
    return look;
}

} // namespace console
