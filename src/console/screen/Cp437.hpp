#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace console {

// The glyph the PC shows for a character code; codes 0 and 32 are both a blank.
char32_t cp437Glyph(std::uint8_t code);

// The code whose glyph is this character, if the code page has it.
std::optional<std::uint8_t> cp437Code(char32_t glyph);

void appendUtf8(std::string &out, char32_t character);

} // namespace console
