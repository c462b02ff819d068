/*
 * Reads the terminal database through the low-level terminfo calls and copies what it finds into a
 * plain TerminalDescription. loadTerminalDescription makes the entry for TERM the library's
 * current one, has loadedDescription query it capability by capability, then frees it. The small
 * capability helpers read that shared current entry, so they work only between those two steps.
 * Strings pass through withoutPaddingDelays, which also makes the copy that outlives the entry.
 */
#include "console/terminal/TerminalDescription.hpp"

#include "console/keyboard/KeyCapabilities.hpp"

#include <cstdlib>
#include <string_view>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace console {

namespace {

std::string stringCapability(const char *name) {
    // tigetstr gives null for a capability the type lacks and (char *)-1 for a name that is no
    // string capability; both become an empty string, and the second must never be read as a
    // pointer.
    const char *value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char *>(-1)) {
        return {};
    }
    return withoutPaddingDelays(value);
}

bool flagCapability(const char *name) {
    // tigetflag gives -1 for a name that is no flag, which a plain test for non-zero would take as
    // set.
    return tigetflag(name) > 0;
}

int numberCapability(const char *name) {
    // An absent number comes back as -1 and a name that is no number as -2, so callers test the
    // sign.
    return tigetnum(name);
}

std::vector<TerminalKeyString> keyStrings() {
    std::vector<TerminalKeyString> keys;
    for (const KeyCapability &described : keyCapabilities) {
        std::string sequence = stringCapability(described.name);
        // A key the type has no sequence for is left out, so no entry in the list has an empty
        // sequence.
        if (!sequence.empty()) {
            keys.push_back({std::move(sequence), described.key, described.modifiers});
        }
    }
    return keys;
}

// RGB is a flag in most descriptions, a number or a string (the bits per colour) in some.
bool rgbCapability() {
    constexpr const char *name = "RGB";
    return flagCapability(name) || numberCapability(name) > 0 || !stringCapability(name).empty();
}

TerminalDescription loadedDescription() {
    TerminalDescription description;
    description.type = terminalType();
    description.cursorAddress = stringCapability("cup");
    description.clear = stringCapability("clear");
    description.clearBelow = stringCapability("ed");
    description.clearsInBackground = flagCapability("bce");
    description.autoMargins = flagCapability("am");
    description.waitsAtMargin = flagCapability("xenl");
    description.plainLook = stringCapability("sgr0");
    description.bold = stringCapability("bold");
    description.blink = stringCapability("blink");
    description.foreground = stringCapability("setaf");
    description.background = stringCapability("setab");
    description.originalColours = stringCapability("op");
    description.colours = numberCapability("colors");
    description.colourPairs = numberCapability("pairs");
    description.rgbColours = rgbCapability();
    description.trueColour = flagCapability("Tc");
    description.reverse = stringCapability("rev");
    description.enterScreen = stringCapability("smcup");
    description.leaveScreen = stringCapability("rmcup");
    description.scrollRegion = stringCapability("csr");
    description.keypadOn = stringCapability("smkx");
    description.keypadOff = stringCapability("rmkx");
    description.keypadEnter = stringCapability("kent");
    description.describedRows = numberCapability("lines");
    description.describedColumns = numberCapability("cols");
    description.cursorHidden = stringCapability("civis");
    description.cursorNormal = stringCapability("cnorm");
    description.cursorVeryVisible = stringCapability("cvvis");
    description.cursorShape = stringCapability("Ss");
    description.cursorShapeReset = stringCapability("Se");
    description.audibleBell = stringCapability("bel");
    description.visibleBell = stringCapability("flash");
    description.keys = keyStrings();
    return description;
}

} // namespace

std::string terminalType() {
    const char *type = std::getenv("TERM");
    return type ? type : "";
}

std::string withoutPaddingDelays(std::string_view sequence) {
    std::string sent;
    while (!sequence.empty()) {
        if (sequence.starts_with("$<")) {
            const std::size_t end = sequence.find('>');
            const std::string_view delay = sequence.substr(2, end - 2);
            // Only a closed "$<...>" holding nothing but digits, '.', '*' and '/' is dropped:
            // "a$<5>b" becomes "ab", while "a$<x>b" or an unclosed "$<5" is copied as it stands,
            // byte by byte. The test for npos must come before end + 1 is used, which would wrap
            // to 0.
            if (end != std::string_view::npos &&
                delay.find_first_not_of("0123456789.*/") == std::string_view::npos) {
                sequence.remove_prefix(end + 1);
                continue;
            }
        }
        sent += sequence.front();
        sequence.remove_prefix(1);
    }
    return sent;
}

std::optional<TerminalDescription> loadTerminalDescription(int fd) {
    int status = 0;
    // With a status to fill in, setupterm returns an error; given null, it would print a message
    // and exit the program. The null name makes it take the type from TERM.
    if (setupterm(nullptr, fd, &status) != OK) {
        return std::nullopt;
    }
    TerminalDescription description = loadedDescription();
    // Everything has been copied by now, so the entry can go; clearing cur_term leaves no pointer
    // to the freed one.
    del_curterm(cur_term);
    cur_term = nullptr;
    return description;
}

} // namespace console
