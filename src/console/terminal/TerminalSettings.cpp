/*
 * Gathers the terminal settings from the caller's colour choice and the environment; an unset
 * COLORTERM becomes an empty string.
 */
#include "console/terminal/TerminalSettings.hpp"

#include <cstdlib>

namespace console {

TerminalSettings settingsFromEnvironment(ColourChoice colours) {
    TerminalSettings settings;
    settings.colours = colours;
    const char *colourTerm = std::getenv("COLORTERM");
    settings.colourTerm = colourTerm ? colourTerm : "";
    settings.characterSet = characterSetOfEnvironment();
    return settings;
}

} // namespace console
