#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace console {

struct RgbColour {
    std::uint8_t red, green, blue;
};

// The 16 colours of the PC's text mode, by PC colour number.
inline constexpr std::array<RgbColour, 16> pcPalette{{
    {0x00, 0x00, 0x00}, // black
    {0x00, 0x00, 0xAA}, // blue
    {0x00, 0xAA, 0x00}, // green
    {0x00, 0xAA, 0xAA}, // cyan
    {0xAA, 0x00, 0x00}, // red
    {0xAA, 0x00, 0xAA}, // magenta
    {0xAA, 0x55, 0x00}, // brown
    {0xAA, 0xAA, 0xAA}, // light grey
    {0x55, 0x55, 0x55}, // dark grey
    {0x55, 0x55, 0xFF}, // light blue
    {0x55, 0xFF, 0x55}, // light green
    {0x55, 0xFF, 0xFF}, // light cyan
    {0xFF, 0x55, 0x55}, // light red
    {0xFF, 0x55, 0xFF}, // light magenta
    {0xFF, 0xFF, 0x55}, // yellow
    {0xFF, 0xFF, 0xFF}, // white
}};

// Appends the one sequence (ESC [ 38;2;r;g;b ; 48;2;r;g;b m) that sets whichever of the two
// PC colours is given as its 24-bit colour; nothing when neither is.
void appendPcColours(std::string &out, std::optional<int> foreground,
                     std::optional<int> background);

} // namespace console
