#pragma once

#include "dosprompt/JoinedTables.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dosprompt {

// What the console driver does for a sequence's command character.
enum class AnsiAction {
    cursorUp,
    cursorDown,
    cursorRight,
    cursorLeft,
    cursorPosition,
    clearScreen,
    clearLine,
    attributes,
    saveCursor,
    restoreCursor,
    setMode,
    resetMode,
    reportCursor, // the position goes to the keyboard as if typed
    redefineKey,  // key reassignment
    extendedKeys, // extended keys on or off
    cursorReport, // a position report written to the screen: nothing
    nothing,      // known to the driver, with nothing to show
    notACommand,  // not the driver's: shown, or dropped with the sequence
};

struct AnsiCommandEntry {
    char command;
    AnsiAction action;
};

// The commands every console driver here knows alike.
inline constexpr std::array<AnsiCommandEntry, 11> sharedAnsiCommands{{
    {'A', AnsiAction::cursorUp},
    {'B', AnsiAction::cursorDown},
    {'C', AnsiAction::cursorRight},
    {'D', AnsiAction::cursorLeft},
    {'H', AnsiAction::cursorPosition},
    {'f', AnsiAction::cursorPosition},
    {'J', AnsiAction::clearScreen},
    {'K', AnsiAction::clearLine},
    {'m', AnsiAction::attributes},
    {'s', AnsiAction::saveCursor},
    {'u', AnsiAction::restoreCursor},
}};

// MS-DOS 6.22's ANSI.SYS.
inline constexpr auto ansiCommands =
    joinedTables(sharedAnsiCommands, std::array<AnsiCommandEntry, 6>{{
                                         {'h', AnsiAction::setMode},
                                         {'l', AnsiAction::resetMode},
                                         {'n', AnsiAction::reportCursor},
                                         {'p', AnsiAction::redefineKey},
                                         {'q', AnsiAction::extendedKeys},
                                         {'R', AnsiAction::cursorReport},
                                     }});

// DOSBox-X's console (src/dos/dev_con.h, device_CON::Write): "h" is known but does nothing,
// and "l" reassigns a key as "p" does; no "q" and no "R".
inline constexpr auto dosBoxXCommands =
    joinedTables(sharedAnsiCommands, std::array<AnsiCommandEntry, 4>{{
                                         {'h', AnsiAction::nothing},
                                         {'l', AnsiAction::redefineKey},
                                         {'n', AnsiAction::reportCursor},
                                         {'p', AnsiAction::redefineKey},
                                     }});

// The screen mode that "h" switches on and "l" off: going on at the next row past column 80.
inline constexpr int wrapMode = 7;
// Screen modes 2 and 3 are 80x25 text: setting one clears the screen.
inline constexpr int firstTextMode = 2;
inline constexpr int lastTextMode = 3;

// The attribute byte the driver starts with, light grey on black (the byte's bits as
// console/screen/ColourBits.hpp has them).
inline constexpr std::uint8_t normalAttribute = 0x07;

enum class AttributeKind {
    reset,
    bold,
    underline,
    blink,
    reverse,
    concealed,
    foreground,
    background
};

// How an attribute parameter changes the attribute: kept bits, then added bits. A colour's
// words are its name.
struct AttributeEntry {
    std::uint8_t parameter;
    AttributeKind kind;
    std::uint8_t keep;
    std::uint8_t add;
    std::string_view words;
};

inline constexpr int firstForegroundParameter = 30;
inline constexpr int firstBackgroundParameter = 40;

// The colours, alike in every driver here.
inline constexpr std::array<AttributeEntry, 16> colourAttributes{{
    {30, AttributeKind::foreground, 0xf8, 0x00, ""},
    {31, AttributeKind::foreground, 0xf8, 0x04, ""},
    {32, AttributeKind::foreground, 0xf8, 0x02, ""},
    {33, AttributeKind::foreground, 0xf8, 0x06, ""},
    {34, AttributeKind::foreground, 0xf8, 0x01, ""},
    {35, AttributeKind::foreground, 0xf8, 0x05, ""},
    {36, AttributeKind::foreground, 0xf8, 0x03, ""},
    {37, AttributeKind::foreground, 0xf8, 0x07, ""},
    {40, AttributeKind::background, 0x8f, 0x00, ""},
    {41, AttributeKind::background, 0x8f, 0x40, ""},
    {42, AttributeKind::background, 0x8f, 0x20, ""},
    {43, AttributeKind::background, 0x8f, 0x60, ""},
    {44, AttributeKind::background, 0x8f, 0x10, ""},
    {45, AttributeKind::background, 0x8f, 0x50, ""},
    {46, AttributeKind::background, 0x8f, 0x30, ""},
    {47, AttributeKind::background, 0x8f, 0x70, ""},
}};

inline constexpr AttributeEntry resetAttribute{0, AttributeKind::reset, 0x00, 0x07,
                                               "Reset (light grey on black)"};
inline constexpr AttributeEntry boldAttribute{1, AttributeKind::bold, 0xff, 0x08,
                                              "Bold (bright foreground)"};
inline constexpr AttributeEntry blinkAttribute{5, AttributeKind::blink, 0xff, 0x80, "Blink"};

// ANSI.SYS: reverse and concealed keep the bright and blink bits.
inline constexpr auto ansiAttributes =
    joinedTables(std::array<AttributeEntry, 6>{{
                     resetAttribute,
                     boldAttribute,
                     {4, AttributeKind::underline, 0xf8, 0x01,
                      "Underline (a blue foreground on a colour screen)"},
                     blinkAttribute,
                     {7, AttributeKind::reverse, 0xf8, 0x70, "Reverse (black on light grey)"},
                     {8, AttributeKind::concealed, 0x88, 0x00, "Concealed (black on black)"},
                 }},
                 colourAttributes);

// DOSBox-X's console: reverse sets black on light grey outright, dropping bright and blink;
// neither underline nor concealed.
inline constexpr auto dosBoxXAttributes =
    joinedTables(std::array<AttributeEntry, 4>{{
                     resetAttribute,
                     boldAttribute,
                     blinkAttribute,
                     {7, AttributeKind::reverse, 0x00, 0x70,
                      "Reverse (black on light grey, not bright, not blinking)"},
                 }},
                 colourAttributes);

// A console driver: its name in what is said of it, its commands and attributes, how many
// parameters it keeps, and where it parts from the others.
struct ConsoleDriver {
    std::string_view name;
    std::span<const AnsiCommandEntry> commands;
    std::span<const AttributeEntry> attributes;
    std::size_t parameterLimit;
    bool rowPastScreenIgnored;     // else the move stops at the last row
    bool otherCommandShown;        // a command character not its own: shown, else dropped
    bool escapeTakesNextCharacter; // an escape without "[" drops the character after it too
};

// MS-DOS 6.22's ANSI.SYS.
inline constexpr ConsoleDriver ansiSys{"ANSI.SYS", ansiCommands, ansiAttributes, 64,
                                       true,       true,         false};
// DOSBox-X's console: ten parameters (NUMBER_ANSI_DATA), a row past the screen taken as the
// last one.
inline constexpr ConsoleDriver dosBoxXConsole{
    "DOSBox-X", dosBoxXCommands, dosBoxXAttributes, 10, false, false, true};
// FreeDOS's NANSI.SYS, which follows ANSI.SYS in everything a prompt uses.
inline constexpr ConsoleDriver nansiSys{"NANSI.SYS", ansiCommands, ansiAttributes, 64,
                                        true,        true,         false};

AnsiAction ansiActionFor(std::uint8_t command, const ConsoleDriver &driver = ansiSys);

// The entry of an attribute parameter; nothing for one the driver ignores.
const AttributeEntry *ansiAttributeFor(std::uint8_t parameter,
                                       const ConsoleDriver &driver = ansiSys);

// The attribute after the parameter: unchanged for one the driver ignores.
std::uint8_t withAttribute(std::uint8_t attribute, std::uint8_t parameter,
                           const ConsoleDriver &driver = ansiSys);

} // namespace dosprompt
