#include "console/terminal/Capabilities.hpp"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace console {

std::string stringCapability(const char *name) {
    const char *value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char *>(-1)) {
        return {};
    }
    return value;
}

bool flagCapability(const char *name) {
    return tigetflag(name) > 0;
}

int numberCapability(const char *name) {
    return tigetnum(name);
}

TerminalTypeFacts lookUpTerminalType(int fd) {
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) {
        return {};
    }
    TerminalTypeFacts facts;
    facts.known = true;
    facts.placesCursor = !stringCapability("cup").empty();
    del_curterm(cur_term);
    return facts;
}

} // namespace console
