#pragma once

#include "console/terminal/CellLook.hpp"
#include "console/terminal/TerminalDescription.hpp"
#include "console/terminal/TerminalSettings.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace console {

// Whether the terminal is known to show 24-bit colour: COLORTERM says so, its description
// has the RGB or Tc capability, or its type is a direct-colour one.
bool showsTrueColour(const TerminalDescription &description, std::string_view colourTerm);

// What the terminal can do with colour: without set-foreground and set-background sequences,
// nothing; the PC palette's own colours where chosen or, by default, where it shows 24-bit
// colour. A description whose colour numbers from 8 up are 24-bit values has 8 palette
// colours only.
ColourSupport colourSupportOf(const TerminalDescription &description,
                              const TerminalSettings &settings = {});

// Writes the terminal's sequences that change the look of the cells written next: only what
// differs from the look in force, and nothing when the look is already in force.
class LookWriter {
public:
    explicit LookWriter(const TerminalDescription &description,
                        const TerminalSettings &settings = {});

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
    void writeColours(std::string &out, const CellLook &look, bool foreground, bool background);

    std::string sgr0_, bold_, blink_, reverse_, setaf_, setab_, originalPair_;
    ColourSupport support_;
    std::optional<CellLook> shown_;
};

} // namespace console
