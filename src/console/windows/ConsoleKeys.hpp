#pragma once

#include "console/keyboard/KeyDecoder.hpp"

#include <cstdint>
#include <vector>

namespace console {

// One key press as the Windows console reports it (a key event's fields): the virtual key that
// names the key, the character it types (a UTF-16 unit, 0 for none) and which modifier and lock
// keys are down.
struct ConsoleKeyPress {
    std::uint16_t virtualKey = 0;
    char16_t character = 0;
    std::uint32_t controlKeys = 0;
};

// Turns the console's key presses into PC keys: the cursor, editing and function keys by what
// the key is, the rest by the character it types, each with its modifiers as the PC keyboard
// combines them. Ctrl-C is the break key (Ctrl-Break is one too, through the console's break
// event); a modifier or lock key alone is no key. A character outside the code page, or one the PC
// keyboard cannot type, is the key without a PC code; a character in two UTF-16 units is one such
// key. The keys of one press: none, one, or the break key.
std::vector<DecodedKey> pcKeysOf(const ConsoleKeyPress &press);

} // namespace console
