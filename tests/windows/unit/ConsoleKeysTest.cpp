/*
 * Checks pcKeysOf against a table of console key presses and the PC keys wanted for them. A
 * KeyCase pairs a press with its keys, and the one parameterized test runs once per table entry
 * under a name made from the case's. The wanted keys are built with the console namespace's own
 * functions, such as ordinaryKey and extendedKey, so the table settles which key is chosen, not
 * how its bytes are laid out. An empty list means that the press alone gives no key.
 */
#include "console/windows/ConsoleKeys.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using console::ConsoleKeyPress;
using console::DecodedKey;
using console::extendedKey;
using console::keyWithoutPcCode;
using console::ordinaryKey;
using console::pcKeysOf;

// The press holds the virtual key code, the UTF-16 unit typed and the control key state, in that
// order: {VK_RIGHT, 0, ctrl} is the right arrow with Ctrl, typing no character.
struct KeyCase {
    const char *name;
    ConsoleKeyPress press;
    std::vector<DecodedKey> keys;
};

// Gives the bytes as numbers, since many keys have no printable character: a key whose text is "a"
// reads "[97 ]", and an empty list gives an empty text.
std::string shown(const std::vector<DecodedKey> &keys) {
    std::string text;
    for (const DecodedKey &key : keys) {
        if (key.isBreak) {
            text += "[break]";
            continue;
        }
        text += '[';
        for (const char c : key.text) {
            // Without the cast 0xC9 would read -55 where char is signed.
            text += std::to_string(static_cast<unsigned char>(c)) + ' ';
        }
        text += ']';
    }
    return text;
}

constexpr std::uint32_t shift = SHIFT_PRESSED;
constexpr std::uint32_t ctrl = LEFT_CTRL_PRESSED;
constexpr std::uint32_t alt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl, so the modifiers alone do not make
// an Alt key: with '@' typed the character is wanted, with nothing typed Alt and Ctrl on X want
// the extended key.
constexpr std::uint32_t altGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

DecodedKey key(const std::string &text) {
    return DecodedKey{text};
}

// The PC's own keys for the console's key events: scan codes of the cursor, editing and
// function keys with their modifiers, the characters by the code page, Ctrl-C the break key.
const KeyCase keyCases[] = {
    {"letter", {'A', u'a', 0}, {key(ordinaryKey('a'))}},
    {"capital", {'A', u'A', shift}, {key(ordinaryKey('A'))}},
    {"up", {VK_UP, 0, 0}, {key(extendedKey(0x48))}},
    {"ctrl right", {VK_RIGHT, 0, ctrl}, {key(extendedKey(0x74))}},
    {"f1", {VK_F1, 0, 0}, {key(extendedKey(0x3B))}},
    {"shift f1", {VK_F1, 0, shift}, {key(extendedKey(0x54))}},
    {"alt f10", {VK_F10, 0, alt}, {key(extendedKey(0x71))}},
    {"f12", {VK_F12, 0, 0}, {key(extendedKey(0x86))}},
    {"delete", {VK_DELETE, 0, 0}, {key(extendedKey(0x53))}},
    {"home", {VK_HOME, 0, 0}, {key(extendedKey(0x47))}},
    {"keypad 5 without NumLock", {VK_CLEAR, 0, 0}, {key(extendedKey(0x4C))}},
    {"enter", {VK_RETURN, u'\r', 0}, {key(ordinaryKey(13))}},
    {"ctrl enter", {VK_RETURN, u'\n', ctrl}, {key(ordinaryKey(10))}},
    {"backspace", {VK_BACK, u'\b', 0}, {key(ordinaryKey(8))}},
    {"backspace as DEL", {VK_BACK, 0x7F, 0}, {key(ordinaryKey(8))}},
    {"ctrl backspace", {VK_BACK, 0x7F, ctrl}, {key(ordinaryKey(127))}},
    {"tab", {VK_TAB, u'\t', 0}, {key(ordinaryKey(9))}},
    {"shift tab", {VK_TAB, u'\t', shift}, {key(extendedKey(0x0F))}},
    {"escape", {VK_ESCAPE, 0x1B, 0}, {key(ordinaryKey(27))}},
    {"ctrl a", {'A', 1, ctrl}, {key(ordinaryKey(1))}},
    {"ctrl c", {'C', 3, ctrl}, {DecodedKey::breakKey()}},
    {"alt x", {'X', u'x', alt}, {key(extendedKey(0x2D))}},
    {"alt x typing nothing", {'X', 0, alt | ctrl}, {key(extendedKey(0x2D))}},
    {"altgr types its character", {'Q', u'@', altGr}, {key(ordinaryKey('@'))}},
    {"code page letter", {0, u'\u00e9', 0}, {key(ordinaryKey(0x82))}},
    {"box drawing", {0, u'\u2554', 0}, {key(ordinaryKey(0xC9))}},
    {"not in the code page", {0, u'\u20ac', 0}, {key(keyWithoutPcCode())}},
    {"control glyph", {0, u'\u263a', 0}, {key(console::glyphKey(1))}},
    {"first half of a pair", {0, 0xD83D, 0}, {}},
    {"second half of a pair", {0, 0xDE00, 0}, {key(keyWithoutPcCode())}},
    {"shift alone", {VK_SHIFT, 0, shift}, {}},
    {"ctrl alone", {VK_CONTROL, 0, ctrl}, {}},
    {"ctrl-break", {VK_CANCEL, 0, ctrl}, {}},
};

class ConsoleKeysTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeysTest, GiveThePcKey) {
    const KeyCase &keyCase = GetParam();
    const std::vector<DecodedKey> keys = pcKeysOf(keyCase.press);
    EXPECT_EQ(keys, keyCase.keys) << keyCase.name << ": got " << shown(keys) << ", wanted "
                                  << shown(keyCase.keys);
}

INSTANTIATE_TEST_SUITE_P(Presses, ConsoleKeysTest, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase> &info) {
                             std::string name = info.param.name;
                             for (char &c : name) {
                                 // GoogleTest wants test names of letters, digits and underscores,
                                 // and no two alike: "ctrl-break" becomes "ctrl_break", so two
                                 // cases must differ in more than punctuation.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
