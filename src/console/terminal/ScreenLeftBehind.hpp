#pragma once

#include "console/screen/Screen.hpp"
#include "console/terminal/FrameWriter.hpp"

#include <string>

namespace console {

// The bytes that put the program's last screen on the terminal's main screen once the program
// has let the terminal go: what the window showed there scrolls away into the terminal's
// history, then the frame writer draws the whole window anew, the surround of a larger window
// too, and the cursor goes to the first column of the window on the screen cursor's row, for
// the shell to carry on from there.
std::string screenLeftBehind(FrameWriter &frames, const Screen &screen, int windowRows,
                             int windowColumns);

} // namespace console
