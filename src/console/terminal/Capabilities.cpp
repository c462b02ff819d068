/*
 * Reads terminfo capabilities through the one current terminal that ncurses keeps in cur_term.
 * loadTerminalDescription() has to succeed before the lookups mean anything, and
 * releaseTerminalDescription() ends their use.
 */
#include "console/terminal/Capabilities.hpp"

#include <string_view>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace console {

namespace {

// Padding, "$<5>" or "$<2*/>", asks a slow terminal for time; it is no byte to send.
std::string withoutPadding(std::string_view sequence) {
    std::string sent;
    while (!sequence.empty()) {
        if (sequence.starts_with("$<")) {
            // In "ab$<5>c" the delay is "5", and "abc" is sent. A "$<" with no closing ">" or with
            // other characters inside is kept as ordinary bytes.
            const std::size_t end = sequence.find('>');
            const std::string_view delay = sequence.substr(2, end - 2);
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

} // namespace

std::string stringCapability(const char *name) {
    const char *value = tigetstr(name);
    // tigetstr() gives null for an absent capability and -1 for a name that is no string
    // capability.
    if (value == nullptr || value == reinterpret_cast<const char *>(-1)) {
        return {};
    }
    return withoutPadding(value);
}

bool flagCapability(const char *name) {
    return tigetflag(name) > 0;
}

int numberCapability(const char *name) {
    return tigetnum(name);
}

TerminalTypeFacts loadTerminalDescription(int fd) {
    int status = 0;
    // With a status pointer setupterm() returns an error; with a null one it would print a message
    // and exit the program.
    if (setupterm(nullptr, fd, &status) != OK) {
        return {};
    }
    TerminalTypeFacts facts;
    facts.known = true;
    facts.placesCursor = !stringCapability("cup").empty();
    return facts;
}

void releaseTerminalDescription() {
    if (cur_term != nullptr) {
        del_curterm(cur_term);
    }
}

} // namespace console
