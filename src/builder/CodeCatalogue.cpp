/*
 * Fills the catalogue's tables, which count from 1, out of arrays that count from 0.
 */
#include "builder/CodeCatalogue.hpp"

namespace builder {

namespace {

// Each name is padded to six characters, so that the words after it line up and a newly printed
// name covers the previous one.
constexpr std::array<const char *, colourCount> colours{
    "Black ", "Red   ", "Green ", "Yellow", "Blue  ", "Purple", "Cyan  ", "White ",
};

} // namespace

void loadCatalogue(CodeCatalogue &catalogue) {
    for (int i = 1; i <= menuEntryCount; ++i) {
        catalogue.metaCodes[i] =
            dosprompt::menuCodeText(dosprompt::menuCodes[static_cast<std::size_t>(i - 1)]);
    }
    for (int i = 1; i <= menuEntryCount; ++i) {
        catalogue.descriptions[i] =
            dosprompt::menuCodes[static_cast<std::size_t>(i - 1)].description;
    }
    for (int i = 1; i <= colourCount; ++i) {
        catalogue.colourNames[i] = colours[i - 1];
    }
}

} // namespace builder
