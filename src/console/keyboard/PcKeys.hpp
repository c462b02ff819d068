#pragma once

#include "console/keyboard/Keys.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace console {

// The keys a terminal reports by a sequence of their own rather than by a character.
enum class NamedKey : std::uint8_t {
    up,
    down,
    right,
    left,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    begin, // the keypad's middle key with NumLock off
    backTab,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};
inline constexpr std::size_t namedKeyCount = static_cast<std::size_t>(NamedKey::f12) + 1;

// The modifier keys held with a key.
struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    // Any modifier the PC keyboard lacks (Meta, Super, Hyper).
    bool other = false;

    bool operator==(const Modifiers &) const = default;
};
inline constexpr Modifiers noModifier{};
inline constexpr Modifiers shiftModifier{.shift = true};
inline constexpr Modifiers altModifier{.alt = true};
inline constexpr Modifiers ctrlModifier{.ctrl = true};

// The extended key with a scan code no PC key has: what a terminal input gives when the PC
// has no key for it (an unknown escape sequence, a byte that is no character, a character
// the code page lacks). Every part of the program treats it as the key that is no letter.
KeyText keyWithoutPcCode();

// The PC key for a named key with modifiers, as the PC keyboard gives it: Alt counts before
// Ctrl and Ctrl before Shift, and a shifted cursor or editing key is the key itself.
// Nothing when the PC has no code for the combination.
std::optional<KeyText> pcKey(NamedKey key, Modifiers modifiers);

// Alt with a character key: the letters, digits and symbol keys of the PC keyboard (the
// shifted symbols count as their keys, since the PC ignores Shift with Alt), and Enter,
// Backspace and Tab. Nothing for other characters.
std::optional<KeyText> altKey(char32_t character);

// A character reported together with its modifiers (as in `CSI 9;5u` for Ctrl-Tab): the
// PC key, when one stands for the combination and it is not a plain printable character.
std::optional<KeyText> modifiedCharacterKey(char32_t character, Modifiers modifiers);

// The keypad's keys with NumLock on: the final byte of an application-keypad sequence
// (`ESC O p` to `ESC O y` for 0 to 9, j * k + l , m - n . o / M Enter X =) gives the
// character the key is labelled with.
std::optional<KeyText> keypadKey(char finalByte);

} // namespace console
