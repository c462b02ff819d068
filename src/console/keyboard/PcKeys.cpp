/*
 * Turns the keys and characters a terminal reports, with their modifiers, into the text of the PC
 * key they stand for, by lookup in constant tables. A named key goes by its enum value to a row of
 * scan codes. A character is tried as a control character first, then by its place in a keyboard
 * row for Alt, or by masking its code for Ctrl. Nothing is kept between calls, so they may come in
 * any order, and a combination without an entry gives nullopt, which leaves the substitute to the
 * caller.
 */
#include "console/keyboard/PcKeys.hpp"

#include "console/base/AsciiCase.hpp"

#include <array>
#include <string_view>

namespace console {

namespace {

// No PC key has it: the keyboard's scan codes end well below.
constexpr unsigned char scanCodeWithoutKey = 255;

// No code for this combination.
constexpr unsigned char none = 0;

constexpr unsigned char enterCode = carriageReturnCode;
constexpr unsigned char ctrlEnterCode = lineFeedCode;
constexpr unsigned char ctrlBackspaceCode = deleteCode;
constexpr unsigned char ctrlLetterMask = 0x1F;

// One code for each modifier that can win. What a code means depends on the table: in
// namedKeyCodes all four are scan codes, in controlCharacterCodes only alt is.
struct ScanCodes {
    unsigned char plain;
    unsigned char shift;
    unsigned char ctrl;
    unsigned char alt;
};

struct NamedKeyCodes {
    NamedKey key;
    ScanCodes codes;
};

// Indexed by NamedKey: each row names its key, and the check below holds them in step.
constexpr std::array<NamedKeyCodes, namedKeyCount> namedKeyCodes{{
    {NamedKey::up, {72, 72, 141, 152}},     {NamedKey::down, {80, 80, 145, 160}},
    {NamedKey::right, {77, 77, 116, 157}},  {NamedKey::left, {75, 75, 115, 155}},
    {NamedKey::home, {71, 71, 119, 151}},   {NamedKey::end, {79, 79, 117, 159}},
    {NamedKey::pageUp, {73, 73, 132, 153}}, {NamedKey::pageDown, {81, 81, 118, 161}},
    {NamedKey::insert, {82, 82, 146, 162}}, {NamedKey::del, {83, 83, 147, 163}},
    {NamedKey::begin, {76, 76, 143, none}}, {NamedKey::backTab, {15, 15, none, none}},
    {NamedKey::f1, {59, 84, 94, 104}},      {NamedKey::f2, {60, 85, 95, 105}},
    {NamedKey::f3, {61, 86, 96, 106}},      {NamedKey::f4, {62, 87, 97, 107}},
    {NamedKey::f5, {63, 88, 98, 108}},      {NamedKey::f6, {64, 89, 99, 109}},
    {NamedKey::f7, {65, 90, 100, 110}},     {NamedKey::f8, {66, 91, 101, 111}},
    {NamedKey::f9, {67, 92, 102, 112}},     {NamedKey::f10, {68, 93, 103, 113}},
    {NamedKey::f11, {133, 135, 137, 139}},  {NamedKey::f12, {134, 136, 138, 140}},
}};

// Proves at compile time that pcKey may index the table by the enum value. A forgotten row is
// caught too: the array's last entry would be zero-filled and so name NamedKey::up at the wrong
// index.
constexpr bool inNamedKeyOrder() {
    for (std::size_t index = 0; index < namedKeyCodes.size(); ++index) {
        if (static_cast<std::size_t>(namedKeyCodes[index].key) != index) {
            return false;
        }
    }
    return true;
}
static_assert(inNamedKeyOrder(), "namedKeyCodes must list the keys in the order of NamedKey");

// The rows of the PC keyboard with the scan code of each row's first key.
struct KeyRow {
    std::string_view keys;
    unsigned char firstScanCode;
};
constexpr std::array<KeyRow, 4> altRows{{
    {"QWERTYUIOP[]", 16},
    {"ASDFGHJKL;'`", 30},
    {"\\ZXCVBNM,./", 43},
    // Alt with the digits 1 to 9, 0 and the two keys after them.
    {"1234567890-=", 120},
}};

// The shifted symbols and the keys they are on.
constexpr std::string_view shiftedSymbols = "!@#$%^&*()_+{}:\"~|<>?";
// Matched to shiftedSymbols by position, so both strings must keep the same length and order: '_'
// is at index 10 there, and index 10 here is '-'.
constexpr std::string_view unshiftedSymbols = "1234567890-=[];'`\\,./";

struct CharacterCodes {
    char32_t character;
    ScanCodes codes; // plain and shift and ctrl as ordinary codes, alt as a scan code
};

// Tab has none for Shift and Ctrl because those combinations are extended keys, which
// modifiedCharacterKey answers from the two scan codes below.
constexpr std::array<CharacterCodes, 4> controlCharacterCodes{{
    {tabCode, {tabCode, none, none, 165}},
    {enterCode, {enterCode, enterCode, ctrlEnterCode, 28}},
    {backspaceCode, {backspaceCode, backspaceCode, ctrlBackspaceCode, 14}},
    {escapeCode, {escapeCode, escapeCode, escapeCode, 1}},
}};

constexpr unsigned char shiftTabScanCode = 15;
constexpr unsigned char ctrlTabScanCode = 148;

bool isLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

KeyText keyWithoutPcCode() {
    return extendedKey(scanCodeWithoutKey);
}

std::optional<KeyText> pcKey(NamedKey key, Modifiers modifiers) {
    if (modifiers.other) {
        return std::nullopt;
    }
    // key must be one of the enumerators, since it is used as an index directly.
    const ScanCodes &codes = namedKeyCodes[static_cast<std::size_t>(key)].codes;
    // The strongest modifier alone picks the column: Ctrl-Shift-F1 gives 94, the same as Ctrl-F1.
    const unsigned char code = modifiers.alt     ? codes.alt
                               : modifiers.ctrl  ? codes.ctrl
                               : modifiers.shift ? codes.shift
                                                 : codes.plain;
    // Scan code 0 must not get out as a key: the key queue uses it for the second half of the
    // break key.
    if (code == none) {
        return std::nullopt;
    }
    return extendedKey(code);
}

std::optional<KeyText> altKey(char32_t character) {
    for (const CharacterCodes &control : controlCharacterCodes) {
        // Esc is passed over here and then fails the range check below, so Alt-Esc gives nothing
        // from this function, while modifiedCharacterKey gives it scan code 1.
        if (control.character == character && character != escapeCode) {
            return extendedKey(control.codes.alt);
        }
    }
    if (character == 0x7F) {
        return altKey(backspaceCode);
    }
    // Keeps the cast to char below lossless. The space is outside the range as well and gives
    // nothing.
    if (character < '!' || character > '~') {
        return std::nullopt;
    }
    // The rows hold capitals, so 'a' and 'A' both end at scan code 30.
    char c = upperCase(static_cast<char>(character));
    if (const auto shifted = shiftedSymbols.find(c); shifted != std::string_view::npos) {
        c = unshiftedSymbols[shifted];
    }
    for (const KeyRow &row : altRows) {
        if (const auto position = row.keys.find(c); position != std::string_view::npos) {
            // Keys in a row have consecutive scan codes: '!' becomes '1' and gives 120, '_'
            // becomes '-' at position 10 and gives 130.
            return extendedKey(static_cast<unsigned char>(row.firstScanCode + position));
        }
    }
    return std::nullopt;
}

std::optional<KeyText> modifiedCharacterKey(char32_t character, Modifiers modifiers) {
    if (modifiers.other) {
        return std::nullopt;
    }
    // Both codes a terminal may send for Backspace, 8 and 7F, have to find the one Backspace row.
    if (character == 0x7F) {
        character = backspaceCode;
    }
    for (const CharacterCodes &control : controlCharacterCodes) {
        if (control.character != character) {
            continue;
        }
        if (modifiers.alt) {
            return extendedKey(control.codes.alt);
        }
        // Must come before the ordinary codes are read, as Tab's ctrl entry there is none. Ctrl
        // wins over Shift, so Ctrl-Shift-Tab gives 148.
        if (character == tabCode && (modifiers.ctrl || modifiers.shift)) {
            return extendedKey(modifiers.ctrl ? ctrlTabScanCode : shiftTabScanCode);
        }
        return ordinaryKey(modifiers.ctrl ? control.codes.ctrl : control.codes.plain);
    }
    if (modifiers.alt) {
        return altKey(character);
    }
    if (modifiers.ctrl && isLetter(character)) {
        // Keeps the low five bits, in which capital and small letters agree: 'C' (43 hex) and 'c'
        // (63 hex) both give 3.
        return ordinaryKey(static_cast<unsigned char>(character & ctrlLetterMask));
    }
    return std::nullopt;
}

std::optional<KeyText> keypadKey(char finalByte) {
    // The final bytes run in the order of the digits, so 'r' is two past 'p' and gives '2'.
    if (finalByte >= 'p' && finalByte <= 'y') {
        return ordinaryKey(static_cast<unsigned char>('0' + (finalByte - 'p')));
    }
    switch (finalByte) {
    case 'j':
        return ordinaryKey('*');
    case 'k':
        return ordinaryKey('+');
    case 'l':
        return ordinaryKey(',');
    case 'm':
        return ordinaryKey('-');
    case 'n':
        return ordinaryKey('.');
    case 'o':
        return ordinaryKey('/');
    case 'M':
        return ordinaryKey(enterCode);
    case 'X':
        return ordinaryKey('=');
    default:
        return std::nullopt;
    }
}

} // namespace console
