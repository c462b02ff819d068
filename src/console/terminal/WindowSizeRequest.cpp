/*
 * Recognises terminal types by family name and builds the escape sequence that carries a window
 * size.
 */
#include "console/terminal/WindowSizeRequest.hpp"

#include <array>

namespace console {

bool takesWindowSizeRequest(std::string_view terminalType) {
    constexpr std::array<std::string_view, 2> families{"xterm", "rxvt"};
    for (const std::string_view family : families) {
        // Equality is tested first, so after starts_with the index is within the text:
        // "xterm-color" passes, "xterms" does not.
        if (terminalType == family ||
            (terminalType.starts_with(family) && terminalType[family.size()] == '-')) {
            return true;
        }
    }
    return false;
}

std::string windowSizeRequest(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

} // namespace console
