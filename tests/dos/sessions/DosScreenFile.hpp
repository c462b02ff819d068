#pragma once

#include "pty/ScreenSnapshot.hpp"

#include <string>

namespace dos_sessions {

// The screen read through the terminal emulator as the DOS tests' screen file: glyph rows
// between bars, the PC colour maps, the cursor. Blinking shows as the light background, as the
// DOS tests have DOSBox-X draw it.
std::string dosScreenFile(const pty::ScreenSnapshot &shown);

} // namespace dos_sessions
