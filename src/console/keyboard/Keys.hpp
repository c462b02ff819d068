#pragma once

#include "console/base/AsciiCodes.hpp"

#include <cstddef>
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

} // namespace console
