#pragma once

#include "console/keyboard/InputCharacterSet.hpp"

#include <string>
#include <string_view>

namespace console {

// The character set the terminal speaks, both ways: the keys' characters come in it and the
// glyphs go out in it.
using CharacterSet = InputCharacterSet;

// The character set of the locale that LC_ALL, LC_CTYPE and LANG name, in that order, the
// first one set winning: that of its codeset (UTF-8, ISO-8859-15, else ISO-8859-1, which
// terminals speak in the C locale too). A locale without a codeset takes the usual one:
// ISO-8859-15 for "@euro", else ISO-8859-1.
CharacterSet characterSetOfLocale(std::string_view lcAll, std::string_view lcCtype,
                                  std::string_view lang);
// As above, from the environment.
CharacterSet characterSetOfEnvironment();

// Stands in for a glyph the character set does not have.
inline constexpr char missingGlyph = '?';

// Appends the glyph as the character set writes it, or missingGlyph.
void appendGlyph(std::string &out, char32_t glyph, CharacterSet set);

// Text for the shell's terminal, from UTF-8: in the character set the screens use, with
// missingGlyph for a glyph the set lacks, for a byte that is no UTF-8 and for every control
// character (C0, DEL and C1), so that no byte of it controls the terminal; the line ends stay.
std::string textForTheShell(std::string_view utf8, CharacterSet set);

} // namespace console
