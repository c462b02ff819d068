#pragma once

namespace console {

// The terminal's colour number for a PC colour. The PC numbers blue, green and red as bits 0,
// 1 and 2, terminals the other way round; bit 3, the light forms, are the bright colours 8
// to 15 on both.
constexpr int terminalColour(int pcColour) {
    constexpr int blueBit = 1;
    constexpr int greenBit = 2;
    constexpr int redBit = 4;
    constexpr int lightBit = 8;
    return ((pcColour & blueBit) ? redBit : 0) | (pcColour & greenBit) |
           ((pcColour & redBit) ? blueBit : 0) | (pcColour & lightBit);
}

} // namespace console
