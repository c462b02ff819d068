#pragma once

#include "console/terminal/TerminalDescription.hpp"

namespace terminal_test {

// A terminal much as the database describes an 8-colour xterm: ANSI cursor address, a clear
// that paints the background in force, the wait at the right margin.
inline console::TerminalDescription eightColourTerminal() {
    console::TerminalDescription description;
    description.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    description.clear = "\x1b[H\x1b[2J";
    description.clearsInBackground = true;
    description.autoMargins = true;
    description.waitsAtMargin = true;
    description.plainLook = "\x1b[m";
    description.bold = "\x1b[1m";
    description.blink = "\x1b[5m";
    description.foreground = "\x1b[3%p1%dm";
    description.background = "\x1b[4%p1%dm";
    description.originalColours = "\x1b[39;49m";
    description.colours = 8;
    description.colourPairs = 64;
    description.cursorHidden = "\x1b[?25l";
    description.cursorNormal = "\x1b[?12l\x1b[?25h";
    description.cursorVeryVisible = "\x1b[?12;25h";
    description.audibleBell = "\a";
    return description;
}

// The same with 16 colours, as the database describes xterm-16color.
inline console::TerminalDescription sixteenColourTerminal() {
    console::TerminalDescription description = eightColourTerminal();
    description.foreground = "\x1b[%?%p1%{8}%<%t%p1%{30}%+%e%p1%'R'%+%;%dm";
    description.background = "\x1b[%?%p1%{8}%<%t%p1%'('%+%e%p1%{92}%+%;%dm";
    description.colours = 16;
    description.colourPairs = 256;
    return description;
}

} // namespace terminal_test
