/*
 * Translates between single bytes and Unicode characters for the two Latin sets, and chooses a set
 * from a codeset name. Both directions search one table of Latin-9's differences first and
 * otherwise take the byte's value as the code point. The reverse direction confirms its answer
 * through the forward one, so the two agree. No state is kept between calls.
 */
#include "console/keyboard/InputCharacterSet.hpp"

#include "console/base/AsciiCase.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace console {

namespace {

constexpr unsigned char firstSingleByteCharacter = 0xA0;
constexpr char32_t lastSingleByteCharacter = 0xFF;

struct Replacement {
    unsigned char byte;
    char32_t character;
};

// Where Latin-9 differs from Latin-1.
constexpr std::array<Replacement, 8> latin9Replacements{{
    {0xA4, U'\u20AC'}, // euro sign
    {0xA6, U'\u0160'}, // S with caron
    {0xA8, U'\u0161'}, // s with caron
    {0xB4, U'\u017D'}, // Z with caron
    {0xB8, U'\u017E'}, // z with caron
    {0xBC, U'\u0152'}, // OE
    {0xBD, U'\u0153'}, // oe
    {0xBE, U'\u0178'}, // Y with diaeresis
}};

// The codeset's name in upper case without '-' and '_': "utf8", "UTF-8" and "utf_8" alike.
std::string plainName(std::string_view codeset) {
    std::string name;
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            name.push_back(console::upperCase(c));
        }
    }
    return name;
}

} // namespace

std::optional<char32_t> singleByteCharacter(InputCharacterSet set, unsigned char byte) {
    // Bytes 80 to 9F give nothing too; the key decoder then uses the byte's own value, so 9B still
    // begins a control sequence.
    if (set == InputCharacterSet::utf8 || byte < firstSingleByteCharacter) {
        return std::nullopt;
    }
    if (set == InputCharacterSet::iso8859_15) {
        const auto replaced = std::find_if(
            latin9Replacements.begin(), latin9Replacements.end(),
            [byte](const Replacement &replacement) { return replacement.byte == byte; });
        if (replaced != latin9Replacements.end()) {
            return replaced->character;
        }
    }
    return static_cast<char32_t>(byte);
}

std::optional<unsigned char> singleByteOf(InputCharacterSet set, char32_t character) {
    if (set == InputCharacterSet::utf8) {
        return std::nullopt;
    }
    if (set == InputCharacterSet::iso8859_15) {
        const auto replacing = std::find_if(latin9Replacements.begin(), latin9Replacements.end(),
                                            [character](const Replacement &replacement) {
                                                return replacement.character == character;
                                            });
        if (replacing != latin9Replacements.end()) {
            return replacing->byte;
        }
    }
    // The range test comes first so that the cast loses no bits. The round trip then rejects
    // characters Latin-9 displaced: U+00A4 becomes byte A4, which reads back as U+20AC, so it has
    // no byte there.
    if (character < firstSingleByteCharacter || character > lastSingleByteCharacter ||
        singleByteCharacter(set, static_cast<unsigned char>(character)) != character) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(character);
}

InputCharacterSet inputCharacterSetOfCodeset(std::string_view codeset) {
    // Names are compared whole and without separators: "ISO-8859-15" arrives as "ISO885915", while
    // an empty name matches neither and gives Latin-1.
    const std::string name = plainName(codeset);
    if (name == "UTF8") {
        return InputCharacterSet::utf8;
    }
    if (name == "ISO885915") {
        return InputCharacterSet::iso8859_15;
    }
    return InputCharacterSet::iso8859_1;
}

} // namespace console
