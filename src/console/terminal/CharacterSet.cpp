#include "console/terminal/CharacterSet.hpp"

#include "console/screen/Cp437.hpp"

#include <array>
#include <cctype>
#include <cstdlib>

namespace console {

namespace {

constexpr char32_t firstNonAscii = 0x80;
constexpr char32_t firstNotLatin1 = 0x100;
constexpr char32_t firstLatin1Glyph = 0xA0; // 80 to 9F are controls, no glyphs

// The eight places where ISO-8859-15 differs from ISO-8859-1: its byte, and the character it
// has there instead.
struct Latin9Difference {
    unsigned char byte;
    char32_t character;
};
constexpr std::array<Latin9Difference, 8> latin9Differences{{
    {0xA4, U'\u20AC'}, // euro sign
    {0xA6, U'\u0160'}, // S caron
    {0xA8, U'\u0161'}, // s caron
    {0xB4, U'\u017D'}, // Z caron
    {0xB8, U'\u017E'}, // z caron
    {0xBC, U'\u0152'}, // OE
    {0xBD, U'\u0153'}, // oe
    {0xBE, U'\u0178'}, // Y diaeresis
}};

std::string_view firstSet(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
    for (const std::string_view value : {lcAll, lcCtype, lang}) {
        if (!value.empty()) {
            return value;
        }
    }
    return {};
}

// "utf-8", "UTF8" and "utf_8" are one name.
std::string folded(std::string_view name) {
    std::string result;
    for (const char c : name) {
        if (c != '-' && c != '_') {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

std::string_view environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

void appendLatin9(std::string &out, char32_t glyph) {
    for (const Latin9Difference &difference : latin9Differences) {
        if (difference.character == glyph) {
            out += static_cast<char>(difference.byte);
            return;
        }
        if (difference.byte == glyph) {
            out += missingGlyph;
            return;
        }
    }
    if (glyph >= firstLatin1Glyph && glyph < firstNotLatin1) {
        out += static_cast<char>(glyph);
        return;
    }
    out += missingGlyph;
}

} // namespace

CharacterSet characterSetOfLocale(std::string_view lcAll, std::string_view lcCtype,
                                  std::string_view lang) {
    // language_TERRITORY.codeset@modifier
    const std::string_view locale = firstSet(lcAll, lcCtype, lang);
    const std::size_t at = locale.find('@');
    const std::string_view modifier =
        at == std::string_view::npos ? std::string_view{} : locale.substr(at + 1);
    const std::string_view name = locale.substr(0, at);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return modifier == "euro" ? CharacterSet::iso8859_15 : CharacterSet::iso8859_1;
    }
    const std::string codeset = folded(name.substr(dot + 1));
    if (codeset == "utf8") {
        return CharacterSet::utf8;
    }
    if (codeset == "iso885915") {
        return CharacterSet::iso8859_15;
    }
    return CharacterSet::iso8859_1;
}

CharacterSet characterSetOfEnvironment() {
    return characterSetOfLocale(environment("LC_ALL"), environment("LC_CTYPE"),
                                environment("LANG"));
}

void appendGlyph(std::string &out, char32_t glyph, CharacterSet set) {
    if (glyph < firstNonAscii) {
        out += static_cast<char>(glyph);
        return;
    }
    switch (set) {
    case CharacterSet::utf8:
        appendUtf8(out, glyph);
        return;
    case CharacterSet::iso8859_1:
        out += glyph >= firstLatin1Glyph && glyph < firstNotLatin1 ? static_cast<char>(glyph)
                                                                   : missingGlyph;
        return;
    case CharacterSet::iso8859_15:
        appendLatin9(out, glyph);
        return;
    }
}

} // namespace console
