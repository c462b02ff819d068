/*
 * Builds the texts that the menu, the echoes and the stored parts draw on. Constant tables counted
 * from 0 are copied into a catalogue counted from 1, so that an entry's number is also its slot. A
 * code is put together from a DOS code letter and the rest of an ANSI sequence, without the "$"
 * that is added when the part is stored.
 */
#include "builder/CodeCatalogue.hpp"

#include "dosprompt/DosCodes.hpp"

#include <optional>

namespace builder {

namespace {

using dosprompt::DosCode;

// An entry's code is a DOS code, for the escape code followed by the rest of an ANSI
// sequence; the colour entry has a mark of its own instead.
struct MenuEntry {
    std::optional<DosCode> code;
    const char *sequence;
    const char *description;
};

// The position decides the menu letter: the first row is entry 1, "A", and the last is entry 22,
// "V". A row moved here changes its key, and the colour row has to stay at the number colourEntry.
constexpr std::array<MenuEntry, menuEntryCount> menuEntries{{
    {DosCode::escape, "[s", "Save cursor position"},
    {DosCode::escape, "[u", "Restore cursor position"},
    {DosCode::escape, "[H", "Home cursor"},
    {DosCode::escape, "[2J", "Clear screen"},
    {DosCode::escape, "[K", "Clear line"},
    {DosCode::escape, "[A", "Move cursor up one"},
    {DosCode::escape, "[B", "Move cursor down one"},
    {DosCode::escape, "[C", "Move cursor right one"},
    {DosCode::escape, "[D", "Move cursor left one"},
    {DosCode::time, "", "Print time"},
    {DosCode::date, "", "Print date"},
    {DosCode::dollar, "", "Print $ (why would you?)"},
    {DosCode::version, "", "Print version"},
    {DosCode::drive, "", "Print default drive"},
    {DosCode::greaterThan, "", "Print >"},
    {DosCode::lessThan, "", "Print <"},
    {DosCode::bar, "", "Print a bar (|)"},
    {DosCode::equals, "", "Print ="},
    {DosCode::backspace, "", "Erase previous character"},
    {DosCode::path, "", "Print path"},
    {DosCode::lineBreak, "", "CR+LF (carriage return)"},
    {std::nullopt, "*", "Change colors"},
}};

// The letter goes in front of the sequence: escape with "[s" gives "e[s". A plain code such as the
// time has an empty sequence, so its letter is the whole result.
std::string metaCodeOf(const MenuEntry &entry) {
    std::string code = entry.sequence;
    if (entry.code) {
        code.insert(code.begin(), dosprompt::letterOf(*entry.code));
    }
    return code;
}

// In the order of the ANSI colour digits 0 to 7, which the chooser relies on. All are padded to
// six characters, so a new choice printed over an earlier one leaves no letters behind.
constexpr std::array<const char *, colourCount> colours{
    "Black ", "Red   ", "Green ", "Yellow", "Blue  ", "Purple", "Cyan  ", "White ",
};

} // namespace

void loadCatalogue(CodeCatalogue &catalogue) {
    for (int i = 1; i <= menuEntryCount; ++i) {
        catalogue.metaCodes[i] = metaCodeOf(menuEntries[i - 1]);
    }
    for (int i = 1; i <= menuEntryCount; ++i) {
        catalogue.descriptions[i] = menuEntries[i - 1].description;
    }
    for (int i = 1; i <= colourCount; ++i) {
        catalogue.colourNames[i] = colours[i - 1];
    }
}

} // namespace builder
