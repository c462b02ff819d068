#include "dosprompt/DosCodes.hpp"

namespace dosprompt {

std::optional<DosCode> dosCodeFor(char character) {
    switch (character) {
    case 'q':
    case 'Q':
        return DosCode::equals;
    case '$':
        return DosCode::dollar;
    case 't':
    case 'T':
        return DosCode::time;
    case 'd':
    case 'D':
        return DosCode::date;
    case 'p':
    case 'P':
        return DosCode::path;
    case 'v':
    case 'V':
        return DosCode::version;
    case 'n':
    case 'N':
        return DosCode::drive;
    case 'g':
    case 'G':
        return DosCode::greaterThan;
    case 'l':
    case 'L':
        return DosCode::lessThan;
    case 'b':
    case 'B':
        return DosCode::bar;
    case '_':
        return DosCode::lineBreak;
    case 'e':
    case 'E':
        return DosCode::escape;
    case 'h':
    case 'H':
        return DosCode::backspace;
    default:
        return std::nullopt;
    }
}

} // namespace dosprompt
