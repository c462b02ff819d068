#include "builder/TypedText.hpp"

#include "dosprompt/DosCodes.hpp"

#include <optional>

namespace builder {

namespace {

// The code that prints a character DOS would otherwise take for a redirection or a pipe.
std::optional<std::string_view> printingCode(char character) {
    switch (character) {
    case '>':
        return "$g";
    case '<':
        return "$l";
    case '|':
        return "$b";
    default:
        return std::nullopt;
    }
}

constexpr std::string_view printedDollar = "$$";
constexpr std::string_view printedPercent = "%%";

} // namespace

std::string promptTextShowing(std::string_view typed) {
    std::string text;
    text.reserve(typed.size());
    for (std::size_t at = 0; at < typed.size(); ++at) {
        const char character = typed[at];
        if (const auto code = printingCode(character)) {
            text += *code;
        } else if (character == '%') {
            text += printedPercent;
        } else if (character != dosprompt::codeMark) {
            text += character;
        } else if (at + 1 == typed.size() || printingCode(typed[at + 1])) {
            // No code letter follows in the text: a "$" that would join the next part, or a
            // redirection character, into a code shows as itself.
            text += printedDollar;
        } else {
            // A code as typed, "$" and its letter.
            text += character;
            text += typed[++at];
        }
    }
    return text;
}

} // namespace builder
