#include "console/terminal/CharacterSet.hpp"

#include "console/base/AsciiCodes.hpp"
#include "console/screen/Cp437.hpp"

#include <cstdlib>

namespace console {

namespace {

std::string_view firstSet(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
    for (const std::string_view value : {lcAll, lcCtype, lang}) {
        if (!value.empty()) {
            return value;
        }
    }
    return {};
}

std::string_view environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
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
    return inputCharacterSetOfCodeset(name.substr(dot + 1));
}

CharacterSet characterSetOfEnvironment() {
    return characterSetOfLocale(environment("LC_ALL"), environment("LC_CTYPE"),
                                environment("LANG"));
}

void appendGlyph(std::string &out, char32_t glyph, CharacterSet set) {
    if (glyph < firstBeyondAscii) {
        out += static_cast<char>(glyph);
        return;
    }
    if (set == CharacterSet::utf8) {
        appendUtf8(out, glyph);
        return;
    }
    const std::optional<unsigned char> byte = singleByteOf(set, glyph);
    out += byte ? static_cast<char>(*byte) : missingGlyph;
}

} // namespace console
