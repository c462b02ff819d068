#include "console/keyboard/KeyDecoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace console {
void PrintTo(const DecodedKey &key, std::ostream *out) {
    if (key.isBreak) {
        *out << "break";
        return;
    }
    for (const char c : key.text) {
        *out << '<' << static_cast<int>(static_cast<unsigned char>(c)) << '>';
    }
}
} // namespace console

namespace {

using namespace std::chrono_literals;
using console::DecodedKey;
using console::extendedKey;
using console::KeyDecoder;
using console::ordinaryKey;
using console::TerminalKey;
using console::TimePoint;

constexpr auto escapeWait = 25ms;
const TimePoint start{std::chrono::seconds(100)};

DecodedKey key(const console::KeyText &text) {
    return DecodedKey{text};
}
DecodedKey plain(int code) {
    return key(ordinaryKey(static_cast<unsigned char>(code)));
}
DecodedKey extended(int scanCode) {
    return key(extendedKey(static_cast<unsigned char>(scanCode)));
}

TerminalKey character(char32_t c) {
    return TerminalKey::character(c);
}
// The key code itself does not matter to the decoder: it goes by the name.
TerminalKey named(const char *name) {
    return TerminalKey::keyCode(0x1FF, name);
}

// Feeds the events one millisecond apart, then lets any held Esc run out.
std::vector<DecodedKey> decodeAll(const std::vector<TerminalKey> &events) {
    KeyDecoder decoder(escapeWait);
    std::vector<DecodedKey> keys;
    TimePoint now = start;
    for (const TerminalKey &event : events) {
        auto decoded = decoder.decode(event, now);
        keys.insert(keys.end(), decoded.begin(), decoded.end());
        now += 1ms;
    }
    auto rest = decoder.expire(now + escapeWait);
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

struct DecodeCase {
    const char *name;
    std::vector<TerminalKey> input;
    std::vector<DecodedKey> keys;
};

void PrintTo(const DecodeCase &c, std::ostream *out) {
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<DecodeCase> &info) {
    return info.param.name;
}

class KeyDecoderTableTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTableTest, GivesThePcKeys) {
    EXPECT_EQ(decodeAll(GetParam().input), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"Letter", {character(U'a')}, {plain('a')}},
                      DecodeCase{"Blank", {character(U' ')}, {plain(' ')}},
                      DecodeCase{"Tilde", {character(U'~')}, {plain('~')}},
                      DecodeCase{"Enter", {character(U'\r')}, {plain(13)}},
                      DecodeCase{"CtrlEnter", {character(U'\n')}, {plain(10)}},
                      DecodeCase{"Tab", {character(U'\t')}, {plain(9)}},
                      DecodeCase{"BackspaceAsDel", {character(U'\x7F')}, {plain(8)}},
                      DecodeCase{"BackspaceAsCtrlH", {character(U'\b')}, {plain(8)}},
                      DecodeCase{"CtrlA", {character(U'\x01')}, {plain(1)}},
                      DecodeCase{"CtrlCAlone", {character(U'\x03')}, {plain(3)}},
                      DecodeCase{"CtrlS", {character(U'\x13')}, {plain(19)}},
                      DecodeCase{"CtrlQ", {character(U'\x11')}, {plain(17)}},
                      DecodeCase{"CtrlZ", {character(U'\x1A')}, {plain(26)}},
                      DecodeCase{"CtrlBackslash", {character(U'\x1C')}, {plain(28)}},
                      DecodeCase{"CtrlAtIsExtendedThree", {character(U'\0')}, {extended(3)}},
                      DecodeCase{"EAcute", {character(U'é')}, {plain(130)}},
                      DecodeCase{"BoxUpTee", {character(U'┴')}, {plain(193)}},
                      DecodeCase{"FullBlock", {character(U'█')}, {plain(219)}},
                      DecodeCase{"SmileyTypesCodeOne", {character(U'☺')}, {plain(1)}},
                      DecodeCase{"NoBreakSpace", {character(U'\u00A0')}, {plain(255)}},
                      DecodeCase{"EuroSignIgnored", {character(U'€')}, {}},
                      DecodeCase{"CjkIgnored", {character(U'中')}, {}},
                      DecodeCase{"C1ControlIgnored", {character(U'\u0085')}, {}},
                      DecodeCase{"EmojiIgnored", {character(U'\U0001F600')}, {}},
                      DecodeCase{"IgnoredBetweenKeys",
                                 {character(U'x'), character(U'€'), character(U'y')},
                                 {plain('x'), plain('y')}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    KeyNames, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"F1", {named("KEY_F(1)")}, {extended(59)}},
                      DecodeCase{"F5", {named("KEY_F(5)")}, {extended(63)}},
                      DecodeCase{"F10", {named("KEY_F(10)")}, {extended(68)}},
                      DecodeCase{"F11", {named("KEY_F(11)")}, {extended(133)}},
                      DecodeCase{"F12", {named("KEY_F(12)")}, {extended(134)}},
                      DecodeCase{"ShiftF1Unknown", {named("KEY_F(13)")}, {}},
                      DecodeCase{"Home", {named("KEY_HOME")}, {extended(71)}},
                      DecodeCase{"Up", {named("KEY_UP")}, {extended(72)}},
                      DecodeCase{"PgUp", {named("KEY_PPAGE")}, {extended(73)}},
                      DecodeCase{"Left", {named("KEY_LEFT")}, {extended(75)}},
                      DecodeCase{"Right", {named("KEY_RIGHT")}, {extended(77)}},
                      DecodeCase{"End", {named("KEY_END")}, {extended(79)}},
                      DecodeCase{"Down", {named("KEY_DOWN")}, {extended(80)}},
                      DecodeCase{"PgDn", {named("KEY_NPAGE")}, {extended(81)}},
                      DecodeCase{"Ins", {named("KEY_IC")}, {extended(82)}},
                      DecodeCase{"Del", {named("KEY_DC")}, {extended(83)}},
                      DecodeCase{"ShiftTab", {named("KEY_BTAB")}, {extended(15)}},
                      DecodeCase{"CtrlLeft", {named("kLFT5")}, {extended(115)}},
                      DecodeCase{"CtrlRight", {named("kRIT5")}, {extended(116)}},
                      DecodeCase{"CtrlEnd", {named("kEND5")}, {extended(117)}},
                      DecodeCase{"CtrlPgDn", {named("kNXT5")}, {extended(118)}},
                      DecodeCase{"CtrlHome", {named("kHOM5")}, {extended(119)}},
                      DecodeCase{"CtrlPgUp", {named("kPRV5")}, {extended(132)}},
                      DecodeCase{"ShiftLeftUnknown", {named("KEY_SLEFT")}, {}},
                      DecodeCase{"AltLeftUnknown", {named("kLFT3")}, {}},
                      DecodeCase{"KeypadHome", {named("KEY_A1")}, {extended(71)}},
                      DecodeCase{"KeypadPgUp", {named("KEY_A3")}, {extended(73)}},
                      DecodeCase{"KeypadEnd", {named("KEY_C1")}, {extended(79)}},
                      DecodeCase{"KeypadPgDn", {named("KEY_C3")}, {extended(81)}},
                      DecodeCase{"FindIsHome", {named("KEY_FIND")}, {extended(71)}},
                      DecodeCase{"SelectIsEnd", {named("KEY_SELECT")}, {extended(79)}},
                      DecodeCase{"BackspaceKey", {named("KEY_BACKSPACE")}, {plain(8)}},
                      DecodeCase{"KeypadEnter", {named("KEY_ENTER")}, {plain(13)}},
                      DecodeCase{"MouseIgnored", {named("KEY_MOUSE")}, {}},
                      DecodeCase{"NamelessIgnored", {named("")}, {}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    EscapeAndAlt, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"LoneEsc", {character(U'\x1B')}, {plain(27)}},
        DecodeCase{"AltQ", {character(U'\x1B'), character(U'q')}, {extended(16)}},
        DecodeCase{"AltP", {character(U'\x1B'), character(U'p')}, {extended(25)}},
        DecodeCase{"AltA", {character(U'\x1B'), character(U'a')}, {extended(30)}},
        DecodeCase{"AltL", {character(U'\x1B'), character(U'l')}, {extended(38)}},
        DecodeCase{"AltZ", {character(U'\x1B'), character(U'z')}, {extended(44)}},
        DecodeCase{"AltM", {character(U'\x1B'), character(U'm')}, {extended(50)}},
        DecodeCase{"AltShiftXLikeAltX", {character(U'\x1B'), character(U'X')}, {extended(45)}},
        DecodeCase{"Alt1", {character(U'\x1B'), character(U'1')}, {extended(120)}},
        DecodeCase{"Alt9", {character(U'\x1B'), character(U'9')}, {extended(128)}},
        DecodeCase{"Alt0", {character(U'\x1B'), character(U'0')}, {extended(129)}},
        DecodeCase{
            "CtrlAltCIsBreak", {character(U'\x1B'), character(U'\x03')}, {DecodedKey::breakKey()}},
        DecodeCase{"EscThenEnter", {character(U'\x1B'), character(U'\r')}, {plain(27), plain(13)}},
        DecodeCase{"EscThenSymbol", {character(U'\x1B'), character(U'[')}, {plain(27), plain('[')}},
        DecodeCase{
            "EscThenUnicode", {character(U'\x1B'), character(U'é')}, {plain(27), plain(130)}},
        DecodeCase{"EscThenIgnoredCharacter", {character(U'\x1B'), character(U'€')}, {plain(27)}},
        DecodeCase{
            "EscThenKey", {character(U'\x1B'), named("KEY_LEFT")}, {plain(27), extended(75)}},
        DecodeCase{"TwoEscs", {character(U'\x1B'), character(U'\x1B')}, {plain(27), plain(27)}},
        DecodeCase{"EscEscLetterIsEscThenAlt",
                   {character(U'\x1B'), character(U'\x1B'), character(U'q')},
                   {plain(27), extended(16)}},
        DecodeCase{"AltKeepsOrder",
                   {character(U'a'), character(U'\x1B'), character(U'q'), character(U'b')},
                   {plain('a'), extended(16), plain('b')}}),
    caseName);

TEST(KeyDecoderTest, EscIsHeldUntilItsWaitIsOver) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode(character(U'\x1B'), start).empty());
    EXPECT_EQ(decoder.deadline(), start + escapeWait);
    EXPECT_TRUE(decoder.expire(start + escapeWait - 1ms).empty());
    EXPECT_EQ(decoder.expire(start + escapeWait), std::vector<DecodedKey>{plain(27)});
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    EXPECT_TRUE(decoder.expire(start + 10 * escapeWait).empty());
}

TEST(KeyDecoderTest, LetterAfterTheWaitIsNoAltKey) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode(character(U'\x1B'), start).empty());
    EXPECT_EQ(decoder.decode(character(U'q'), start + escapeWait),
              (std::vector<DecodedKey>{plain(27), plain('q')}));
}

TEST(KeyDecoderTest, LetterJustInsideTheWaitIsAnAltKey) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode(character(U'\x1B'), start).empty());
    EXPECT_EQ(decoder.decode(character(U'q'), start + escapeWait - 1ms),
              std::vector<DecodedKey>{extended(16)});
}

TEST(KeyDecoderTest, NothingHeldWithoutEsc) {
    KeyDecoder decoder(escapeWait);
    EXPECT_EQ(decoder.decode(character(U'a'), start), std::vector<DecodedKey>{plain('a')});
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderTest, BreakKeyReachesTheQueueAsCtrlCAndExtendedZeroWithTheBreakFlag) {
    KeyDecoder decoder(escapeWait);
    console::KeyQueue queue;
    console::deliver(decoder.decode(character(U'a'), start), queue);
    console::deliver(decoder.decode(character(U'\x1B'), start), queue);
    console::deliver(decoder.decode(character(U'\x03'), start), queue);
    EXPECT_TRUE(queue.breakPending());
    EXPECT_EQ(queue.pop(), "a");
    EXPECT_EQ(queue.pop(), "\x03");
    EXPECT_TRUE(queue.breakPending());
    EXPECT_EQ(queue.pop(), extendedKey(0));
    EXPECT_TRUE(queue.empty());
}

TEST(KeyDecoderTest, CtrlCAloneCarriesNoBreakFlag) {
    KeyDecoder decoder(escapeWait);
    console::KeyQueue queue;
    console::deliver(decoder.decode(character(U'\x03'), start), queue);
    EXPECT_FALSE(queue.breakPending());
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.pop(), "\x03");
}

TEST(KeyDecoderTest, EveryAltLetterHasTheScanCodeOfItsKey) {
    // The scan codes of the PC keyboard's letter keys, A to Z.
    const int scanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        EXPECT_EQ(decodeAll({character(U'\x1B'), character(static_cast<char32_t>(letter))}),
                  std::vector<DecodedKey>{extended(scanCodes[letter - 'a'])})
            << "Alt-" << letter;
    }
}

} // namespace
