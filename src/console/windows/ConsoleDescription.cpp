#include "console/windows/ConsoleDescription.hpp"

namespace console {

TerminalDescription windowsConsoleDescription() {
    TerminalDescription description;
    description.type = "windows-console";
    description.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    description.clear = "\x1b[H\x1b[2J";
    description.clearBelow = "\x1b[J";
    description.clearsInBackground = true;
    description.plainLook = "\x1b[0m";
    description.bold = "\x1b[1m";
    description.blink = "\x1b[5m";
    description.reverse = "\x1b[7m";
    description.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    description.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    description.originalColours = "\x1b[39;49m";
    description.colours = 256;
    description.colourPairs = 65536;
    // Both the console host and Windows Terminal show 24-bit colour.
    description.trueColour = true;
    description.enterScreen = "\x1b[?1049h";
    description.leaveScreen = "\x1b[?1049l";
    description.cursorHidden = "\x1b[?25l";
    description.cursorNormal = "\x1b[?25h";
    description.cursorShape = "\x1b[%p1%d q";
    description.audibleBell = "\a";
    return description;
}

} // namespace console
