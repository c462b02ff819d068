#pragma once

#include "console/screen/Screen.hpp"
#include "console/terminal/FrameWriter.hpp"
#include "console/terminal/ScreenLayout.hpp"

#include <string>
#include <string_view>

namespace console {

// The window line where the shell carries on once the program has let the terminal go: the
// one below the screen's last row that shows anything (of a screen too large for the window,
// as much as the window holds of it from the top left), the window's top line when the screen
// shows nothing, and `windowRows` (below the window) when that row is the window's bottom
// line or a surround in a colour fills the window's bottom line.
int lineForTheShell(const Screen &screen, const ScreenLayout &layout, int windowRows,
                    int windowColumns);

// The bytes that take the cursor to the line for the shell and clear from there down in the
// terminal's own colours, so that the shell's lines and its prompt never land on the program's
// rows: below the window is reached by a line feed at the bottom line, which scrolls the
// window up by one. `clearBelow` is the terminal's clear to the end of the window, perhaps
// none.
void goToTheShellsLine(FrameWriter &frames, std::string &out, int line, int windowRows,
                       std::string_view clearBelow);

// The bytes that put the program's last screen on the terminal's main screen once the program
// has let the terminal go: what the window showed there scrolls away into the terminal's
// history, then the frame writer draws the whole window anew, the surround of a larger window
// too, and the cursor goes to the line for the shell.
std::string screenLeftBehind(FrameWriter &frames, const Screen &screen, int windowRows,
                             int windowColumns, std::string_view clearBelow);

} // namespace console
