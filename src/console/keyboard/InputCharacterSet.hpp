#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// The character set the terminal sends its characters in.
enum class InputCharacterSet : std::uint8_t {
    utf8,
    iso8859_1,  // Latin-1: bytes A0 to FF are U+00A0 to U+00FF
    iso8859_15, // Latin-9: Latin-1 with the euro sign and seven other letters in its place
};

// The character of a byte from A0 to FF in a single-byte set; nothing for UTF-8, which has
// no single-byte characters there, and for every other byte.
std::optional<char32_t> singleByteCharacter(InputCharacterSet set, unsigned char byte);
// The other way: the byte from A0 to FF of a character in a single-byte set, if it has one.
std::optional<unsigned char> singleByteOf(InputCharacterSet set, char32_t character);

// The set a terminal speaks under a locale of the given codeset (as nl_langinfo(CODESET)
// names it): UTF-8 as UTF-8, ISO-8859-15 as itself, any other as Latin-1, which is what a
// terminal sends outside UTF-8 (xterm under LANG=C).
InputCharacterSet inputCharacterSetOfCodeset(std::string_view codeset);

} // namespace console
