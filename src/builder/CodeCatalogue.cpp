#include "builder/CodeCatalogue.hpp"

namespace builder {

namespace {

struct MenuEntry {
    const char *metaCode;
    const char *description;
};

constexpr std::array<MenuEntry, menuEntryCount> menuEntries{{
    {"e[s", "Save cursor position"},
    {"e[u", "Restore cursor position"},
    {"e[H", "Home cursor"},
    {"e[2J", "Clear screen"},
    {"e[K", "Clear line"},
    {"e[A", "Move cursor up one"},
    {"e[B", "Move cursor down one"},
    {"e[C", "Move cursor right one"},
    {"e[D", "Move cursor left one"},
    {"t", "Print time"},
    {"d", "Print date"},
    {"$", "Print $ (why would you?)"},
    {"v", "Print version"},
    {"n", "Print default drive"},
    {"g", "Print >"},
    {"l", "Print <"},
    {"b", "Print a bar (|)"},
    {"q", "Print ="},
    {"h", "Erase previous character"},
    {"p", "Print path"},
    {"_", "CR+LF (carriage return)"},
    {"*", "Change colors"},
}};

constexpr std::array<const char *, colourCount> colours{
    "Black ", "Red   ", "Green ", "Yellow", "Blue  ", "Purple", "Cyan  ", "White ",
};

} // namespace

void loadCatalogue(CodeCatalogue &catalogue) {
    for (int i = 1; i <= menuEntryCount; ++i) {
        catalogue.metaCodes[i] = menuEntries[i - 1].metaCode;
    }
    for (int i = 1; i <= menuEntryCount; ++i) {
        catalogue.descriptions[i] = menuEntries[i - 1].description;
    }
    for (int i = 1; i <= colourCount; ++i) {
        catalogue.colourNames[i] = colours[i - 1];
    }
}

} // namespace builder
