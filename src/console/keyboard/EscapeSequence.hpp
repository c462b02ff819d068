#pragma once

#include "console/keyboard/Keys.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace console {

// How a terminal's escape sequence begins after its Esc.
enum class Introducer : std::uint8_t {
    csi,           // ESC [: parameter bytes, intermediate bytes, a final byte
    ss3,           // ESC O: parameter bytes (a modifier, as some terminals send), a final byte
    linuxFunction, // ESC [ [ and one byte: the Linux console's F1 to F5
    mouseReport,   // ESC [ M and three bytes: a mouse report in the X10 form
};

// What a byte does to the sequence being read.
enum class SequenceStep : std::uint8_t {
    more,     // a byte of the sequence, which goes on
    complete, // the sequence's last byte
    notPart,  // a byte no sequence holds: the sequence ends unfinished before it
};

// An escape sequence as the terminal sent it, taken apart byte by byte.
struct EscapeSequence {
    Introducer introducer = Introducer::csi;
    bool alt = false;       // sent after one more Esc: the key was pressed with Alt
    bool fromEscape = true; // begun by Esc and a byte, not by the 8-bit control alone
    std::string parameters; // the parameter bytes, 0x30 to 0x3F
    std::string intermediates;
    char finalByte = 0;
    // The sequence in its 7-bit form from its Esc (without an Alt's Esc), as long as a key's.
    std::string sent;
    // Longer than any key's, or malformed: no key has it, whatever it ends with.
    bool beyondAnyKey = false;
    int reportBytes = 0; // of a mouse report

    static EscapeSequence started(Introducer introducer, bool alt, bool fromEscape = true);

    // Reads the sequence's next byte.
    SequenceStep take(unsigned char byte);
    // Nothing read yet after the introducer.
    bool onlyIntroducer() const;

private:
    SequenceStep takeInCsi(unsigned char byte);
    SequenceStep takeInSs3(unsigned char byte);
    SequenceStep takeReportByte(unsigned char byte);
    SequenceStep finish(unsigned char byte);
    void keep(std::string &bytes, unsigned char byte);
    // Bytes read after the Esc and its introducer, while fewer than a key's longest.
    std::size_t bytesAfterIntroducer() const;
};

// The PC key for a complete escape sequence by the shapes terminals send keys in (xterm's
// modifier parameters, the vt220 `CSI n ~` keys, rxvt's and the Linux console's own forms,
// the application keypad, `CSI u`); every other sequence, mouse reports among them, is the
// key without a PC code. Never a printable letter.
KeyText keyForSequence(const EscapeSequence &sequence);

// The key of a sequence that ended unfinished after more than its introducer: `ESC [ M` with
// no report byte after it is the keypad's Enter, anything else the key without a PC code.
KeyText keyForUnfinishedSequence(const EscapeSequence &sequence);

// The application keypad's sequences give the keypad's characters whatever else the
// terminal's description says about them.
bool isKeypadSequence(const EscapeSequence &sequence);

} // namespace console
