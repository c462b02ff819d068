#pragma once

#include "dosprompt/MenuCodes.hpp"

#include <array>
#include <string>

namespace builder {

using dosprompt::colourEntry;
using dosprompt::menuEntryCount;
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
