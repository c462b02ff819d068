#pragma once

#include "console/terminal/CellLook.hpp"
#include "console/terminal/TerminalDescription.hpp"

#include <optional>
#include <string>

namespace console {

// What the terminal can do with colour: without set-foreground and set-background sequences,
// nothing.
ColourSupport colourSupportOf(const TerminalDescription &description);

// Writes the terminal's sequences that change the look of the cells written next: only what
// differs from the look in force, and nothing when the look is already in force.
class LookWriter {
public:
    explicit LookWriter(const TerminalDescription &description);

    ColourSupport support() const { return support_; }

    void change(std::string &out, const CellLook &look) {
        if (shown_ != look) {
            changeTo(out, look);
        }
    }
    // Back to the terminal's normal attributes and colours.
    void plain(std::string &out);
    // The look in force is not known (say, after bytes of others).
    void forget() { shown_.reset(); }

private:
    void changeTo(std::string &out, const CellLook &look);

    std::string sgr0_, bold_, blink_, setaf_, setab_, originalPair_;
    ColourSupport support_;
    std::optional<CellLook> shown_;
};

} // namespace console
