#pragma once

#include "console/screen/ColourBits.hpp"

namespace console {

// The terminal's colour number for a PC colour. Terminals number blue and red the other way
// round from the PC; the light forms are the bright colours 8 to 15 on both.
constexpr int terminalColour(int pcColour) {
    return ((pcColour & blueColourBit) ? redColourBit : 0) | (pcColour & greenColourBit) |
           ((pcColour & redColourBit) ? blueColourBit : 0) | (pcColour & lightColourBit);
}

} // namespace console
