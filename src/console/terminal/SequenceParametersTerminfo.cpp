/*
 * Lets ncurses' tiparm fill in a sequence's parameters.
 */
#include "console/terminal/SequenceParameters.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

std::string withParameters(std::string_view sequence, int first, int second) {
    // A string_view need not end in the NUL tiparm needs.
    const std::string terminated(sequence);
    const char *filled = tiparm(terminated.c_str(), first, second);
    return filled != nullptr ? filled : "";
}

} // namespace console
