#pragma once

#include "console/terminal/CharacterSet.hpp"
#include "console/terminal/ColourChoice.hpp"

#include <string>

namespace console {

// What the command line and the environment say of the terminal beside its description.
struct TerminalSettings {
    ColourChoice colours = ColourChoice::automatic;
    std::string colourTerm; // COLORTERM
    CharacterSet characterSet = CharacterSet::utf8;
};

// The settings with the colour choice given, the rest from the environment.
TerminalSettings settingsFromEnvironment(ColourChoice colours);

} // namespace console
