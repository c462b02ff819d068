#pragma once

#include "console/Tone.hpp"
#include "console/terminal/TerminalDescription.hpp"

#include <string>

namespace console {

// The bytes that sound a tone: the terminal's bell (or its flash, without one), on the Linux
// console at the tone's pitch and length, which are set back when the terminal is left.
class Bell {
public:
    Bell(const TerminalDescription &description, bool linuxConsole);

    std::string sound(const Tone &tone);
    // The console's own pitch and length again, when a tone changed them.
    std::string restore();
    // The same whatever was sounded, for a crash.
    std::string restoreAlways() const;

private:
    std::string bell_;
    bool linuxConsole_;
    bool changed_ = false;
};

} // namespace console
