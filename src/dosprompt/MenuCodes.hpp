#pragma once

#include "dosprompt/DosCodes.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dosprompt {

inline constexpr int menuEntryCount = 22;
// The entry that opens the colour chooser instead of adding a code.
inline constexpr int colourEntry = 22;

// A menu entry: the DOS code it adds (for the escape code, followed by the rest of an ANSI
// sequence) and the menu's words for it. The colour entry has a mark of its own instead.
struct MenuCode {
    std::optional<DosCode> code;
    std::string_view sequence;
    std::string_view description;
};

// The entries in menu order, A to V.
inline constexpr std::array<MenuCode, menuEntryCount> menuCodes{{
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

// The entry's code as the menu keeps it, without the "$": "e[s", "t", "*".
std::string menuCodeText(const MenuCode &entry);

// The menu's words for a code written after the "$" (in either case, the escape's letter
// followed by the rest of its sequence), if the menu has it.
std::optional<std::string_view> menuWordsFor(std::string_view code);

} // namespace dosprompt
