#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The character set the terminal speaks, as the locale names it.
enum class CharacterSet : std::uint8_t { utf8, iso8859_1, iso8859_15 };

// The character set of the locale that LC_ALL, LC_CTYPE and LANG name, in that order, the
// first one set winning: UTF-8, ISO-8859-15, or for any other (and for the C locale, in
// which terminals speak ISO-8859-1) ISO-8859-1. A locale without a codeset takes the
// usual one: ISO-8859-15 for "@euro", else ISO-8859-1.
CharacterSet characterSetOfLocale(std::string_view lcAll, std::string_view lcCtype,
                                  std::string_view lang);
// As above, from the environment.
CharacterSet characterSetOfEnvironment();

// Stands in for a glyph the character set does not have.
inline constexpr char missingGlyph = '?';

// Appends the glyph as the character set writes it, or missingGlyph.
void appendGlyph(std::string &out, char32_t glyph, CharacterSet set);

} // namespace console
