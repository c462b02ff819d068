#include "dosprompt/PrintableText.hpp"

#include "console/base/AsciiCodes.hpp"
#include "console/screen/Cp437.hpp"

#include <algorithm>

namespace dosprompt {

namespace {

// ^@ to ^_ and ^? name the control characters by the letter 64 places away.
constexpr unsigned char caretOffset = 0x40;

bool isControlCharacter(unsigned char code) {
    return code < console::firstPrintable || code == console::deleteCode;
}

void appendCaretForm(std::string &shown, unsigned char code) {
    shown += '^';
    shown += static_cast<char>(code ^ caretOffset);
}

// The C1 control characters, 128 to 159: as bytes of their own, or as U+0080 to U+009F in
// UTF-8 (C2 80 to C2 9F), a terminal may act on them as on an escape sequence.
constexpr unsigned char lastC1Control = 0x9f;
constexpr unsigned char c1Utf8Lead = 0xc2;
constexpr std::size_t c1Utf8Length = 2;

bool isC1Control(unsigned char code) {
    return code >= console::firstBeyondAscii && code <= lastC1Control;
}

// A C1 control as the control character 128 places lower with a meta mark: 9B as M-^[.
void appendMetaForm(std::string &shown, unsigned char code) {
    shown += "M-";
    appendCaretForm(shown, static_cast<unsigned char>(code - console::firstBeyondAscii));
}

bool isContinuation(unsigned char code) {
    return (code & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence the text starts with; 0 when it starts with
// none (a byte that begins no sequence, or a sequence cut short).
std::size_t utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
    }
    if (length == 0 || text.size() < length) {
        return 0;
    }
    for (std::size_t at = 1; at < length; ++at) {
        if (!isContinuation(static_cast<unsigned char>(text[at]))) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string printable(std::string_view text) {
    std::string shown;
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (isControlCharacter(code)) {
            appendCaretForm(shown, code);
        } else if (code > console::deleteCode) {
            console::appendUtf8(shown, console::cp437Glyph(code));
        } else {
            shown += character;
        }
    }
    return shown;
}

std::string withControlsShown(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto code = static_cast<unsigned char>(text[at]);
        if (isControlCharacter(code)) {
            appendCaretForm(shown, code);
            ++at;
            continue;
        }
        if (code < console::firstBeyondAscii) {
            shown += text[at++];
            continue;
        }
        const std::size_t length = utf8SequenceLength(text.substr(at));
        if (length == c1Utf8Length && code == c1Utf8Lead &&
            isC1Control(static_cast<unsigned char>(text[at + 1]))) {
            appendMetaForm(shown, static_cast<unsigned char>(text[at + 1]));
        } else if (length == 0 && isC1Control(code)) {
            appendMetaForm(shown, code);
        } else {
            shown.append(text.substr(at, std::max<std::size_t>(length, 1)));
        }
        at += std::max<std::size_t>(length, 1);
    }
    return shown;
}

} // namespace dosprompt
