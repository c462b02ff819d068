#pragma once

#include <array>
#include <string>

namespace builder {

inline constexpr int menuEntryCount = 22;
inline constexpr int colourEntry = 22;
inline constexpr int colourCount = 8;

// The fixed vocabulary: PROMPT codes (without the "$"), their descriptions, and the colour
// names. Slots are numbered from 1; slot 0 is never used.
struct CodeCatalogue {
    std::array<std::string, menuEntryCount + 1> metaCodes;
    std::array<std::string, menuEntryCount + 1> descriptions;
    std::array<std::string, colourCount + 1> colourNames;
};

void loadCatalogue(CodeCatalogue &catalogue);

} // namespace builder
