#pragma once

#include "console/base/AsciiCodes.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace console {

// A key as text: one character, or NUL and the PC scan code for an extended key.
using KeyText = std::string;

inline constexpr std::size_t maxKeyLength = 2;

inline KeyText ordinaryKey(unsigned char code) {
    return KeyText(1, static_cast<char>(code));
}
inline KeyText extendedKey(unsigned char scanCode) {
    return KeyText{'\0', static_cast<char>(scanCode)};
}
// A character typed as the code page's glyph of a control code (a pasted smiley, section or
// pilcrow sign): its code and scan code 0, as the PC gives a character typed with Alt and the
// keypad's digits, so that it is the character itself, never the control key of its code.
inline KeyText glyphKey(unsigned char code) {
    return KeyText{static_cast<char>(code), '\0'};
}
// The character of a glyphKey; nothing for every other key.
inline std::optional<unsigned char> glyphKeyCharacter(const KeyText &key) {
    if (key.size() != maxKeyLength || key[0] == '\0' || key[1] != '\0') {
        return std::nullopt;
    }
    return static_cast<unsigned char>(key[0]);
}

} // namespace console
