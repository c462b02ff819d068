#include "dosprompt/PrintableText.hpp"

#include "console/screen/Cp437.hpp"

namespace dosprompt {

namespace {

constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char deleteCode = 0x7f;
// ^@ to ^_ and ^? name the control characters by the letter 64 places away.
constexpr unsigned char caretOffset = 0x40;

bool isControlCharacter(unsigned char code) {
    return code < firstPrintable || code == deleteCode;
}

void appendCaretForm(std::string &shown, unsigned char code) {
    shown += '^';
    shown += static_cast<char>(code ^ caretOffset);
}

} // namespace

std::string printable(std::string_view text) {
    std::string shown;
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (isControlCharacter(code)) {
            appendCaretForm(shown, code);
        } else if (code > deleteCode) {
            console::appendUtf8(shown, console::cp437Glyph(code));
        } else {
            shown += character;
        }
    }
    return shown;
}

std::string withControlsShown(std::string_view text) {
    std::string shown;
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (isControlCharacter(code)) {
            appendCaretForm(shown, code);
        } else {
            shown += character;
        }
    }
    return shown;
}

} // namespace dosprompt
