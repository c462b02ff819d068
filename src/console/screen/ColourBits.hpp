#pragma once

#include <cstdint>

namespace console {

// A PC colour number: blue, green and red in bits 0, 1 and 2, and bit 3 for the light form.
// Without bit 3 it is one of the 8 basic colours, the only ones a cell's background takes.
inline constexpr int blueColourBit = 1;
inline constexpr int greenColourBit = 2;
inline constexpr int redColourBit = 4;
inline constexpr int lightColourBit = 8;
inline constexpr int basicColourMask = 7;

// A foreground given as 16 to 31 is the colour 16 below it, blinking.
inline constexpr int blinkingForegrounds = 16;

// The attribute byte of a text screen's cell: the foreground in bits 0 to 3, the background in
// bits 4 to 6, blink in bit 7.
inline constexpr std::uint8_t attributeForegroundBits = 0x0f;
inline constexpr std::uint8_t attributeBackgroundBits = 0x07;
inline constexpr int attributeBackgroundShift = 4;
inline constexpr std::uint8_t attributeBlinkBit = 0x80;

} // namespace console
