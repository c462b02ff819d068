#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// What a byte does to a control string being read.
enum class StringStep : std::uint8_t {
    more,    // a byte of the string, which goes on
    atLimit, // a byte of the string, which has now grown to the length where it counts as its key
    ended,   // the byte that ends the string (BEL, the 8-bit ST, CAN or SUB)
    escape,  // an Esc: ST's first byte, or a sequence that cuts the string short
    notPart, // a control character no string holds: the string ends unfinished before it
};

// The longest string read before it counts as its key; what follows up to its end goes with
// it.
inline constexpr std::size_t longestControlString = 4096;

// A control string as ECMA-48 has them (OSC, DCS, APC, PM, SOS): what a terminal reports in
// answer to a question, never a key. It ends with ST (ESC \ or its 8-bit form), or BEL as an
// OSC's end. Nothing of it is kept: however long it is, it stands for one key.
class ControlString {
public:
    ControlString() = default;
    // utf8: the terminal's characters are UTF-8, so the 8-bit ST comes as the two bytes C2 9C.
    explicit ControlString(bool utf8) : utf8_(utf8) {}

    StringStep take(unsigned char byte);
    // Nothing read after the string's introducer.
    bool empty() const { return length_ == 0; }
    // Grown to where it counted as its key (StringStep::atLimit) before its end.
    bool countedAlready() const { return length_ >= longestControlString; }

private:
    bool utf8_ = true;
    std::size_t length_ = 0;
    unsigned char previous_ = 0;
};

// The final byte of ESC and a control string's introducer: ] (OSC), P (DCS), _ (APC), ^ (PM),
// X (SOS).
bool startsControlString(unsigned char byteAfterEscape);

// The 8-bit controls that introduce a control string (U+0090 DCS, U+0098 SOS, U+009D OSC,
// U+009E PM, U+009F APC).
bool isControlStringIntroducer(char32_t c1Control);

// ST's final byte after its Esc.
inline constexpr unsigned char stringTerminatorFinal = '\\';

} // namespace console
