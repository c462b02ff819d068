#include "builder/TypedText.hpp"

namespace builder {

std::string promptTextShowing(std::string_view typed) {
    std::string text;
    text.reserve(typed.size());
    for (const char character : typed) {
        switch (character) {
        case '>':
            text += "$g";
            break;
        case '<':
            text += "$l";
            break;
        case '|':
            text += "$b";
            break;
        case '%':
            text += "%%";
            break;
        default:
            text += character;
        }
    }
    return text;
}

} // namespace builder
