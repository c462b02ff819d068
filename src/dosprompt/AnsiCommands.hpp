#pragma once

#include <array>
#include <cstdint>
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
    notACommand,  // the driver shows the character
};

struct AnsiCommandEntry {
    char command;
    AnsiAction action;
};

inline constexpr std::array<AnsiCommandEntry, 17> ansiCommands{{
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
    {'h', AnsiAction::setMode},
    {'l', AnsiAction::resetMode},
    {'n', AnsiAction::reportCursor},
    {'p', AnsiAction::redefineKey},
    {'q', AnsiAction::extendedKeys},
    {'R', AnsiAction::cursorReport},
}};

AnsiAction ansiActionFor(std::uint8_t command);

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

// How an attribute parameter changes the attribute: kept bits, then added bits. Reverse and
// concealed keep the bright and blink bits, as the driver does. A colour's words are its name.
struct AttributeEntry {
    std::uint8_t parameter;
    AttributeKind kind;
    std::uint8_t keep;
    std::uint8_t add;
    std::string_view words;
};

inline constexpr int firstForegroundParameter = 30;
inline constexpr int firstBackgroundParameter = 40;

inline constexpr std::array<AttributeEntry, 22> ansiAttributes{{
    {0, AttributeKind::reset, 0x00, 0x07, "Reset (light grey on black)"},
    {1, AttributeKind::bold, 0xff, 0x08, "Bold (bright foreground)"},
    {4, AttributeKind::underline, 0xf8, 0x01, "Underline (a blue foreground on a colour screen)"},
    {5, AttributeKind::blink, 0xff, 0x80, "Blink"},
    {7, AttributeKind::reverse, 0xf8, 0x70, "Reverse (black on light grey)"},
    {8, AttributeKind::concealed, 0x88, 0x00, "Concealed (black on black)"},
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

// The entry of an attribute parameter; nothing for one the driver ignores.
const AttributeEntry *ansiAttributeFor(std::uint8_t parameter);

// The attribute after the parameter: unchanged for one the driver ignores.
std::uint8_t withAttribute(std::uint8_t attribute, std::uint8_t parameter);

} // namespace dosprompt
