#pragma once

#include "console/keyboard/Keys.hpp"

#include <cstdint>
#include <string>

namespace console {

// How a terminal's escape sequence begins after its Esc.
enum class Introducer : std::uint8_t {
    csi,           // ESC [: parameter bytes, intermediate bytes, a final byte
    ss3,           // ESC O: parameter bytes (a modifier, as some terminals send), a final byte
    linuxFunction, // ESC [ [ and one byte: the Linux console's F1 to F5
};

// A complete escape sequence as the terminal sent it, taken apart.
struct EscapeSequence {
    Introducer introducer = Introducer::csi;
    bool alt = false;       // sent after one more Esc: the key was pressed with Alt
    std::string parameters; // the parameter bytes, 0x30 to 0x3F
    std::string intermediates;
    char finalByte = 0;
};

// The PC key for a complete escape sequence by the shapes terminals send keys in (xterm's
// modifier parameters, the vt220 `CSI n ~` keys, rxvt's and the Linux console's own forms,
// the application keypad, `CSI u`); every other sequence is the key without a PC code. Never
// a printable letter.
KeyText keyForSequence(const EscapeSequence &sequence);

// The application keypad's sequences give the keypad's characters whatever else the
// terminal's description says about them.
bool isKeypadSequence(const EscapeSequence &sequence);

} // namespace console
