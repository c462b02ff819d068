#pragma once

#include "console/screen/ColourBits.hpp"
#include "console/screen/Screen.hpp"
#include "console/terminal/TerminalPalette.hpp"

namespace console {

// What the terminal can do with colour.
struct ColourSupport {
    bool colours = false;       // has colours at all
    bool brightColours = false; // has the 16 colours of the PC palette
    bool pcPalette = false;     // draws in the PC palette's own 24-bit colours
    bool reverse = false;       // without colours, can show a cell in reverse video
};

// How the terminal draws a cell: terminal colour numbers (PC colour numbers where the PC
// palette is drawn), bold standing in for a light foreground that the terminal cannot show,
// reverse video for a light background where there are no colours.
struct CellLook {
    bool coloured = false;
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;

    bool operator==(const CellLook &) const = default;
};

// Without colours, the rows on a light background (the banner's black on white) stand out
// in reverse video.
inline bool shownReversed(const Cell &cell) {
    return cell.background == white || cell.background == brightWhite;
}

// The colour number the terminal is sent for a PC colour: the PC's own where its palette is
// drawn, else the terminal palette's.
inline int shownColour(int pcColour, ColourSupport support) {
    return support.pcPalette ? pcColour : terminalColour(pcColour);
}

inline CellLook lookOf(const Cell &cell, ColourSupport support) {
    CellLook look;
    look.blink = cell.blink;
    int foreground = cell.foreground;
    if (!support.colours) {
        look.bold = (foreground & lightColourBit) != 0;
        look.reverse = support.reverse && shownReversed(cell);
        return look;
    }
    look.coloured = true;
    if (!support.pcPalette && !support.brightColours && (foreground & lightColourBit)) {
        look.bold = true;
        foreground &= basicColourMask;
    }
    look.foreground = shownColour(foreground, support);
    look.background = shownColour(cell.background, support);
    return look;
}

// The window around the 80x25 screen: blank, in the border colour.
inline CellLook surroundLook(int border, ColourSupport support) {
    CellLook look;
    if (!support.colours) {
        return look;
    }
    look.coloured = true;
    const bool lightShown = support.pcPalette || support.brightColours;
    look.foreground = shownColour(white, support);
    look.background = shownColour(lightShown ? border : border & basicColourMask, support);
    return look;
}

} // namespace console
