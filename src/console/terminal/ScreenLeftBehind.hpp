#pragma once

#include "console/screen/Screen.hpp"
#include "console/terminal/CellLook.hpp"

#include <string>

namespace console {

// The bytes that put the program's last screen on the terminal's main screen once the program
// has let the terminal go: what the window showed there scrolls away into the terminal's
// history, then every row of the screen comes back in its place and colours, the surround of
// a larger window too, with the cursor where it stood, for the shell to carry on from there.
// Made while the terminal's description is loaded.
std::string screenLeftBehind(const Screen &screen, int windowRows, int windowColumns,
                             ColourSupport support);

} // namespace console
