#pragma once

#include "console/screen/Screen.hpp"

#include <array>
#include <string_view>

namespace builder {

// The texts that the screens share.
inline constexpr std::string_view separator = " -- ";
inline constexpr std::string_view quoteMark = "\"";
inline constexpr std::string_view instructionLine =
    "Enter a letter, or hit 'W' for text, or hit 'X' to save & quit";
inline constexpr std::string_view titleBanner =
    " KTV                            MARBLEHOLLOWS                              1985 ";

// A row of blanks as wide as the screen.
inline constexpr auto blankRow = [] {
    std::array<char, console::screenColumns> row{};
    row.fill(' ');
    return row;
}();
inline constexpr std::string_view blankLine{blankRow.data(), blankRow.size()};

} // namespace builder
