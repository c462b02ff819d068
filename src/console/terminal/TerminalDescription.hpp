#pragma once

#include "console/keyboard/KeyDecoder.hpp"

#include <optional>
#include <string>
#include <vector>

namespace console {

// What the terminal database says of a terminal type, those of its capabilities the program
// uses: its strings without their padding (empty where the type has none; those with
// parameters still to be filled in with tiparm), its flags and numbers (negative where it has
// none). Once made it is a plain value: nothing reads the database after.
struct TerminalDescription {
    std::string type; // the name it was found under, as TERM gives it

    // Drawing.
    std::string cursorAddress;   // cup
    std::string clear;           // clear
    std::string clearBelow;      // ed: from the cursor to the end of the window
    bool clearsInBackground{};   // bce: a clear takes the background colour in force
    bool autoMargins{};          // am: a glyph in the last column moves the cursor on
    bool waitsAtMargin{};        // xenl: ... only when the next glyph comes
    std::string plainLook;       // sgr0
    std::string bold;            // bold
    std::string blink;           // blink
    std::string foreground;      // setaf
    std::string background;      // setab
    std::string originalColours; // op
    int colours = -1;            // colors
    int colourPairs = -1;        // pairs
    bool rgbColours{};           // RGB: colour numbers from 8 up are 24-bit values
    bool trueColour{};           // Tc: 24-bit colour sequences are understood
    std::string reverse;         // rev

    // The program's screen.
    std::string enterScreen, leaveScreen; // smcup, rmcup
    std::string scrollRegion;             // csr
    std::string keypadOn, keypadOff;      // smkx, rmkx
    std::string keypadEnter;              // kent
    int describedRows = -1,
        describedColumns = -1; // lines, cols: the size when the terminal tells none

    // The cursor.
    std::string cursorHidden, cursorNormal, cursorVeryVisible; // civis, cnorm, cvvis
    std::string cursorShape;                                   // Ss
    std::string cursorShapeReset;                              // Se

    // Tones.
    std::string audibleBell; // bel
    std::string visibleBell; // flash

    // The sequences of the keys.
    std::vector<TerminalKeyString> keys;

    bool placesCursor() const { return !cursorAddress.empty(); }
};

// The description of the type in TERM for the terminal on the descriptor; none when the
// database does not know the type.
std::optional<TerminalDescription> loadTerminalDescription(int fd);

// The terminal type the environment names (TERM), empty when none.
std::string terminalType();

// Padding, "$<5>" or "$<2*/>", asks a slow terminal for time; it is no byte to send.
std::string withoutPaddingDelays(std::string_view sequence);

} // namespace console
