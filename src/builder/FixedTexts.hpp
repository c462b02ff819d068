#pragma once

#include <string>

namespace builder {

// The texts that the screens share, set once at start-up.
struct FixedTexts {
    std::string blankLine;
    std::string separator;
    std::string quoteMark;
    std::string instructionLine;
};

inline constexpr const char *instructionText =
    "Enter a letter, or hit 'W' for text, or hit 'X' to save & quit";
inline constexpr const char *titleBannerText =
    " KTV                            MARBLEHOLLOWS                              1985 ";

} // namespace builder
