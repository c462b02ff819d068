/*
 * Works out the character set from the locale variables and writes text in it. The locale's name
 * is cut into codeset and modifier to choose the set; text then goes through a strict UTF-8
 * decoder, a filter for control characters and an encoder for the set. What cannot be decoded,
 * shown or encoded becomes missingGlyph, so a bad character never stops the conversion.
 */
#include "console/terminal/CharacterSet.hpp"

#include "console/base/AsciiCodes.hpp"
#include "console/screen/Cp437.hpp"

#include <cstdlib>
#include <optional>
#include <utility>

namespace console {

namespace {

// An empty variable counts as unset, so LC_ALL="" lets LC_CTYPE or LANG decide.
std::string_view firstSet(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
    for (const std::string_view value : {lcAll, lcCtype, lang}) {
        if (!value.empty()) {
            return value;
        }
    }
    return {};
}

// A string_view must not be made from the null pointer getenv gives for an unset variable. The
// view refers to the environment's own storage, so use it before the environment changes.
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
    // The modifier is cut off before the dot is looked for, so a dot inside it is not taken for
    // the codeset's. Without an '@', substr(0, npos) is the whole name.
    const std::string_view name = locale.substr(0, at);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        // Only a name without a codeset gets here: "de_DE@euro" gives iso8859_15, while
        // "de_DE.UTF-8@euro" is judged by "UTF-8" alone.
        return modifier == "euro" ? CharacterSet::iso8859_15 : CharacterSet::iso8859_1;
    }
    return inputCharacterSetOfCodeset(name.substr(dot + 1));
}

CharacterSet characterSetOfEnvironment() {
    return characterSetOfLocale(environment("LC_ALL"), environment("LC_CTYPE"),
                                environment("LANG"));
}

// Does not filter control codes; textForTheShell does that before it calls.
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

namespace {

constexpr char32_t firstC1 = 0x80;
constexpr char32_t lastC1 = 0x9F;
constexpr char32_t lastCodePoint = 0x10FFFF;
constexpr char32_t firstSurrogate = 0xD800;
constexpr char32_t lastSurrogate = 0xDFFF;

bool isControl(char32_t character) {
    return character < firstPrintable || character == deleteCode ||
           (character >= firstC1 && character <= lastC1);
}

// The character the UTF-8 sequence at `at` starts, and its length; nothing for a byte that
// starts no well-formed sequence (an overlong form, a surrogate, a cut sequence).
std::optional<std::pair<char32_t, std::size_t>> utf8CharacterAt(std::string_view text,
                                                                std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t character = 0;
    if (lead < 0x80) {
        return std::pair{static_cast<char32_t>(lead), std::size_t{1}};
    }
    // C0 and C1 could only start overlong forms, and leads above F4 only code points past 10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC grows from 2 to 82 to 20AC, the euro
        // sign.
        character = (character << 6) | (byte & 0x3F);
    }
    // Indexed by length, so the first two entries are only padding. E0 80 80 decodes to 0, below
    // 800, and is refused as overlong.
    const char32_t shortestFrom[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < shortestFrom[length] || character > lastCodePoint ||
        (character >= firstSurrogate && character <= lastSurrogate)) {
        return std::nullopt;
    }
    return std::pair{character, length};
}

} // namespace

std::string textForTheShell(std::string_view utf8, CharacterSet set) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto found = utf8CharacterAt(utf8, at);
        if (!found) {
            out += missingGlyph;
            // Steps over one byte only, so that decoding finds its place again: E2 82 'A' gives
            // two missingGlyphs and then the 'A', which is not lost.
            ++at;
            continue;
        }
        const auto [character, length] = *found;
        at += length;
        // Has to be tested before isControl, which would otherwise replace the line feed like the
        // other control codes.
        if (character == lineFeedCode) {
            out += '\n';
        } else if (isControl(character)) {
            out += missingGlyph;
        } else {
            appendGlyph(out, character, set);
        }
    }
    return out;
}

} // namespace console
