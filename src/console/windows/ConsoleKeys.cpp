#include "console/windows/ConsoleKeys.hpp"

#include "console/base/AsciiCodes.hpp"
#include "console/keyboard/PcKeys.hpp"

#include <array>
#include <optional>
#include <utility>
#include <windows.h>

namespace console {

namespace {

struct NamedVirtualKey {
    std::uint16_t virtualKey;
    NamedKey key;
};

constexpr std::array namedVirtualKeys{
    NamedVirtualKey{VK_UP, NamedKey::up},         NamedVirtualKey{VK_DOWN, NamedKey::down},
    NamedVirtualKey{VK_RIGHT, NamedKey::right},   NamedVirtualKey{VK_LEFT, NamedKey::left},
    NamedVirtualKey{VK_HOME, NamedKey::home},     NamedVirtualKey{VK_END, NamedKey::end},
    NamedVirtualKey{VK_PRIOR, NamedKey::pageUp},  NamedVirtualKey{VK_NEXT, NamedKey::pageDown},
    NamedVirtualKey{VK_INSERT, NamedKey::insert}, NamedVirtualKey{VK_DELETE, NamedKey::del},
    NamedVirtualKey{VK_CLEAR, NamedKey::begin},   NamedVirtualKey{VK_F1, NamedKey::f1},
    NamedVirtualKey{VK_F2, NamedKey::f2},         NamedVirtualKey{VK_F3, NamedKey::f3},
    NamedVirtualKey{VK_F4, NamedKey::f4},         NamedVirtualKey{VK_F5, NamedKey::f5},
    NamedVirtualKey{VK_F6, NamedKey::f6},         NamedVirtualKey{VK_F7, NamedKey::f7},
    NamedVirtualKey{VK_F8, NamedKey::f8},         NamedVirtualKey{VK_F9, NamedKey::f9},
    NamedVirtualKey{VK_F10, NamedKey::f10},       NamedVirtualKey{VK_F11, NamedKey::f11},
    NamedVirtualKey{VK_F12, NamedKey::f12},
};

// The keys that type a control character of their own, whatever the layout.
struct ControlVirtualKey {
    std::uint16_t virtualKey;
    char32_t character;
};

constexpr std::array controlVirtualKeys{
    ControlVirtualKey{VK_TAB, tabCode},
    ControlVirtualKey{VK_RETURN, carriageReturnCode},
    ControlVirtualKey{VK_BACK, backspaceCode},
    ControlVirtualKey{VK_ESCAPE, escapeCode},
};

// Keys that change what other keys do and are no key themselves.
constexpr std::array<std::uint16_t, 11> modifierVirtualKeys{
    VK_SHIFT,   VK_CONTROL, VK_MENU,   VK_LWIN,   VK_RWIN,  VK_CAPITAL,
    VK_NUMLOCK, VK_SCROLL,  VK_LSHIFT, VK_RSHIFT, VK_PAUSE,
};

Modifiers modifiersOf(std::uint32_t controlKeys) {
    Modifiers modifiers;
    modifiers.shift = (controlKeys & SHIFT_PRESSED) != 0;
    modifiers.alt = (controlKeys & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    modifiers.ctrl = (controlKeys & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    return modifiers;
}

// AltGr is Ctrl and right Alt together: with a character it types that character, not a
// combination.
bool isAltGr(std::uint32_t controlKeys) {
    return (controlKeys & RIGHT_ALT_PRESSED) != 0 &&
           (controlKeys & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
}

bool isSurrogate(char16_t unit, char16_t first, char16_t last) {
    return unit >= first && unit <= last;
}

constexpr char16_t firstHighSurrogate = 0xD800;
constexpr char16_t lastHighSurrogate = 0xDBFF;
constexpr char16_t firstLowSurrogate = 0xDC00;
constexpr char16_t lastLowSurrogate = 0xDFFF;

std::optional<NamedKey> namedKeyOf(std::uint16_t virtualKey) {
    for (const NamedVirtualKey &named : namedVirtualKeys) {
        if (named.virtualKey == virtualKey) {
            return named.key;
        }
    }
    return std::nullopt;
}

std::optional<char32_t> controlCharacterOf(std::uint16_t virtualKey) {
    for (const ControlVirtualKey &control : controlVirtualKeys) {
        if (control.virtualKey == virtualKey) {
            return control.character;
        }
    }
    return std::nullopt;
}

bool isModifierKey(std::uint16_t virtualKey) {
    for (const std::uint16_t modifier : modifierVirtualKeys) {
        if (modifier == virtualKey) {
            return true;
        }
    }
    return false;
}

// A letter or digit key pressed with Alt and Ctrl types no character; it is known by its key.
std::optional<char32_t> letterOrDigitOf(std::uint16_t virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return virtualKey >= 'A' ? virtualKey - 'A' + 'a' : virtualKey;
    }
    return std::nullopt;
}

DecodedKey keyOrBreak(KeyText key) {
    if (key == ordinaryKey(ctrlCCode)) {
        return DecodedKey::breakKey();
    }
    return DecodedKey{std::move(key)};
}

} // namespace

std::vector<DecodedKey> pcKeysOf(const ConsoleKeyPress &press) {
    // Ctrl-Break comes as the console's break event too, which is the break key.
    if (press.virtualKey == VK_CANCEL) {
        return {};
    }
    const Modifiers modifiers = modifiersOf(press.controlKeys);
    if (const auto named = namedKeyOf(press.virtualKey)) {
        return {DecodedKey{pcKey(*named, modifiers).value_or(keyWithoutPcCode())}};
    }
    if (const auto control = controlCharacterOf(press.virtualKey)) {
        const bool modified = modifiers.alt || modifiers.ctrl || modifiers.shift;
        const auto key = modified ? modifiedCharacterKey(*control, modifiers) : std::nullopt;
        return {keyOrBreak(key.value_or(ordinaryKey(static_cast<unsigned char>(*control))))};
    }
    const char16_t unit = press.character;
    // A character beyond the code page comes in two halves: it is one key without a PC code.
    if (isSurrogate(unit, firstHighSurrogate, lastHighSurrogate)) {
        return {};
    }
    if (isSurrogate(unit, firstLowSurrogate, lastLowSurrogate)) {
        return {DecodedKey{keyWithoutPcCode()}};
    }
    if (unit == 0) {
        if (isModifierKey(press.virtualKey)) {
            return {};
        }
        const auto letter = letterOrDigitOf(press.virtualKey);
        if (letter && modifiers.alt) {
            return {DecodedKey{altKey(*letter).value_or(keyWithoutPcCode())}};
        }
        return {DecodedKey{keyWithoutPcCode()}};
    }
    const char32_t character = unit;
    if (modifiers.alt && !isAltGr(press.controlKeys)) {
        return {DecodedKey{altKey(character).value_or(keyWithoutPcCode())}};
    }
    if (character < firstPrintable) {
        // Ctrl with a letter types its control code, Ctrl-C the break key.
        return {keyOrBreak(ordinaryKey(static_cast<unsigned char>(character)))};
    }
    return {DecodedKey{typedCharacterKey(character)}};
}

} // namespace console
