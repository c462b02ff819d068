/*
 * Feeds a key decoder the bytes a terminal sends and checks which PC keys come out, and in what
 * order. The bulk is tables: a row holds bytes, the expected keys and the settings, and is read at
 * once, byte by byte and cut in two, which must all agree. The tests after the tables drive a
 * decoder step by step where the moment of a call matters. Time is an argument of decode and
 * expire, so nothing here sleeps. The calls run in one order: decode for each read, then expire
 * once the wait is over, to bring out what is still held.
 */
#include "console/keyboard/KeyDecoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace console {
// googletest finds this printer by the namespace of its argument, so it has to stand in console
// and not in the unnamed namespace below. Without it a failed comparison would not show a key as
// readable codes.
void PrintTo(const DecodedKey &key, std::ostream *out) {
    // A break key is told by its flag alone and its text is left out, so a failure message cannot
    // mistake it for a key that carries similar codes.
    if (key.isBreak) {
        *out << "break";
        return;
    }
    // The codes are written as decimal numbers, since many are control characters or lie above
    // 127. The step through unsigned char matters where char is signed: the byte 82 hex prints as
    // 130, and without it would print as -126.
    for (const char c : key.text) {
        *out << '<' << static_cast<int>(static_cast<unsigned char>(c)) << '>';
    }
}
} // namespace console

namespace {

using namespace std::chrono_literals;
using console::DecodedKey;
using console::extendedKey;
using console::InputCharacterSet;
using console::KeyDecoder;
using console::KeyDecoderSettings;
using console::Modifiers;
using console::NamedKey;
using console::ordinaryKey;
using console::TerminalKeyString;
using console::TimePoint;

// The tests write their moments relative to this value, so it can change without touching them, as
// long as it stays above the 1ms between reads in the helpers. At 1ms or less the second read
// would already come too late.
constexpr auto escapeWait = 25ms;
// An arbitrary fixed moment from which the tests count. Only differences from it matter.
const TimePoint start{std::chrono::seconds(100)};

// Takes an int so that a character literal and a number such as 130 both fit. The cast keeps the
// low eight bits, so a code must lie in 0 to 255: 256 would silently become 0.
DecodedKey plain(int code) {
    return DecodedKey{ordinaryKey(static_cast<unsigned char>(code))};
}
// The expected key for one that has no character of its own, such as an arrow or an Alt
// combination. The same range as for plain holds: a number above 255 would wrap in the cast.
DecodedKey extended(int scanCode) {
    return DecodedKey{extendedKey(static_cast<unsigned char>(scanCode))};
}
// Needed for the codes that mean both a control key and a character. Code 13 is Enter as plain(13)
// but the note character as glyph(13), and a table row must say which of the two it expects.
DecodedKey glyph(int code) {
    return DecodedKey{console::glyphKey(static_cast<unsigned char>(code))};
}
// Built once for the tables. It differs from plain(3): Ctrl-C has to arrive as a break, not as an
// ordinary key with code 3.
const DecodedKey breakKey = DecodedKey::breakKey();
// Stands for input that was a key press or a report but has no PC code. The tables count these
// exactly: a sequence taken whole gives one, while a broken character may give one for each of its
// bytes.
const DecodedKey noPcKey{console::keyWithoutPcCode()};

// One ordinary key for each byte, not for each character, so it suits ASCII text only. A UTF-8
// letter of two bytes would give two expected keys where the decoder gives one.
std::vector<DecodedKey> plainText(std::string_view text) {
    std::vector<DecodedKey> keys;
    for (const char c : text) {
        keys.push_back(plain(static_cast<unsigned char>(c)));
    }
    return keys;
}

// Keeps the order of the keys across calls. The helpers join the results of several decode calls
// and one expire call into a list that can be compared as a whole.
void append(std::vector<DecodedKey> &keys, const std::vector<DecodedKey> &more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

// All the bytes in one read, then the wait runs out.
std::vector<DecodedKey> decodeAtOnce(std::string_view bytes,
                                     std::vector<TerminalKeyString> terminalKeys = {},
                                     KeyDecoderSettings settings = {}) {
    // A fresh decoder for each call, so nothing held from an earlier row can leak into this one.
    // The description's keys are taken by value and moved on, as they are not used again here.
    KeyDecoder decoder(escapeWait, std::move(terminalKeys), settings);
    std::vector<DecodedKey> keys = decoder.decode(bytes, start);
    // The wait is over at the deadline itself, not just after it, so this moment is enough.
    // Without the call a lone Esc or an unfinished sequence would be missing from the result.
    append(keys, decoder.expire(start + escapeWait));
    return keys;
}

// One read for each byte, a millisecond apart, then the wait runs out.
std::vector<DecodedKey> decodeByteByByte(std::string_view bytes,
                                         std::vector<TerminalKeyString> terminalKeys = {},
                                         KeyDecoderSettings settings = {}) {
    // The same decoder has to live through the whole loop, because it carries the part of a
    // sequence read so far from one byte to the next.
    KeyDecoder decoder(escapeWait, std::move(terminalKeys), settings);
    std::vector<DecodedKey> keys;
    TimePoint now = start;
    for (const char byte : bytes) {
        // The length is given as 1 because a single char has no terminator after it. It also lets
        // a NUL byte through as input, which a C string would take for its end.
        append(keys, decoder.decode(std::string_view(&byte, 1), now));
        // Far less than the wait, so a gap between bytes never ends a sequence here. What happens
        // when a gap is too long is left to the tests on their own below.
        now += 1ms;
    }
    // The loop has already moved the clock 1ms past the last byte, so this is 26ms after it with a
    // wait of 25ms: past the deadline, whatever the last byte was.
    append(keys, decoder.expire(now + escapeWait));
    return keys;
}

// Two reads within the wait, split after `split` bytes, then the wait runs out.
std::vector<DecodedKey> decodeInTwoReads(std::string_view bytes, std::size_t split,
                                         KeyDecoderSettings settings = {}) {
    // This helper takes no keys of a terminal description, so the rows cut in two are checked
    // against the decoder's built-in meanings only.
    KeyDecoder decoder(escapeWait, {}, settings);
    // The split must not exceed the length, or substr throws. A split of 0 or of the full length
    // would be allowed but would make one of the two reads empty, and the caller leaves both out.
    std::vector<DecodedKey> keys = decoder.decode(bytes.substr(0, split), start);
    // One millisecond later is still within the wait, so whatever the first read left unfinished
    // has to be continued by this one.
    append(keys, decoder.decode(bytes.substr(split), start + 1ms));
    // Counted from the second read, since the wait starts again with the last bytes. Counted from
    // the first read it would come 1ms too early, and a final Esc would stay held.
    append(keys, decoder.expire(start + 1ms + escapeWait));
    return keys;
}

// One row of a table. It is an aggregate, so the rows are written as plain lists in the order of
// these fields, and a new field belongs at the end to leave the rows as they are.
struct DecodeCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits, as
    // googletest demands, and must be unique within its table.
    const char *name;
    // A string literal given here ends at its first NUL byte. The row for that byte therefore
    // builds its string with a length, std::string(1, '\0'), where a literal would leave the row
    // with no input at all.
    std::string bytes;
    // Everything expected, in order, including keys that come out only when the wait has run out
    // at the end.
    std::vector<DecodedKey> keys;
    // The default lets a row leave the settings out. It means UTF-8 input and a line feed that is
    // Ctrl-Enter, as the rows without settings show.
    KeyDecoderSettings settings{};
};

// Shows a row by its name. Otherwise googletest would fall back on dumping the raw bytes of the
// structure, pointers included.
void PrintTo(const DecodeCase &c, std::ostream *out) {
    *out << c.name;
}

// Replaces the running number googletest would give each row, so that a failure reads as
// Characters/KeyDecoderTableTest and so on, ending in /Letter, and one row can be picked by name.
std::string caseName(const ::testing::TestParamInfo<DecodeCase> &info) {
    return info.param.name;
}

// Needs no members, as each helper makes its own decoder. Both tests below run for each row of
// each table, so a new row is covered in all ways of reading at once.
class KeyDecoderTableTest : public ::testing::TestWithParam<DecodeCase> {};

// Where a read ends depends on the system and the line, not on the user, so it must not change the
// keys as long as the bytes come within the wait.
TEST_P(KeyDecoderTableTest, GivesThePcKeysInOneReadAndByteByByte) {
    const DecodeCase &c = GetParam();
    EXPECT_EQ(decodeAtOnce(c.bytes, {}, c.settings), c.keys);
    // The hard way for the decoder: it sees each prefix of a sequence on its own and must not
    // settle too early. ESC [ M is the case to mind, as it may be Enter or the start of a mouse
    // report.
    EXPECT_EQ(decodeByteByByte(c.bytes, {}, c.settings), c.keys);
}

// Finds faults that the other two ways miss, such as a character or a terminator cut between its
// bytes with more input waiting in the second read.
TEST_P(KeyDecoderTableTest, GivesThePcKeysSplitIntoTwoReadsAtEveryOffset) {
    const DecodeCase &c = GetParam();
    // A row of n bytes has n - 1 cuts, so a row of one byte passes without checking anything here.
    // The cost grows with the square of the length: the row of 5009 bytes is decoded 5008 times,
    // about 25 million bytes in all.
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
        EXPECT_EQ(decodeInTwoReads(c.bytes, split, c.settings), c.keys) << "split after " << split;
    }
}

// Input that is a key at once, with no sequence around it. Two bytes, 7F and 08, both give
// Backspace with code 8, since terminals differ in what they send for it. A character in UTF-8 is
// one key however many bytes it takes: E2 94 B4 gives the single code 193.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"Letter", "a", {plain('a')}}, DecodeCase{"Blank", " ", {plain(' ')}},
        DecodeCase{"Tilde", "~", {plain('~')}}, DecodeCase{"Enter", "\r", {plain(13)}},
        DecodeCase{"CtrlEnter", "\n", {plain(10)}}, DecodeCase{"Tab", "\t", {plain(9)}},
        DecodeCase{"BackspaceAsDel", "\x7F", {plain(8)}},
        DecodeCase{"BackspaceAsCtrlH", "\b", {plain(8)}}, DecodeCase{"CtrlA", "\x01", {plain(1)}},
        DecodeCase{"CtrlS", "\x13", {plain(19)}}, DecodeCase{"CtrlZ", "\x1A", {plain(26)}},
        DecodeCase{"CtrlBackslash", "\x1C", {plain(28)}},
        DecodeCase{"CtrlAtIsExtendedThree", std::string(1, '\0'), {extended(3)}},
        DecodeCase{"EAcute", "\xC3\xA9", {plain(130)}},
        DecodeCase{"BoxUpTee", "\xE2\x94\xB4", {plain(193)}},
        DecodeCase{"NoBreakSpace", "\xC2\xA0", {plain(255)}},
        DecodeCase{"WordInOneRead", "dir", plainText("dir")}),
    caseName);

// A byte that is no character, or a character the code page lacks, is one key without a PC
// code; every other key in the same read counts.
INSTANTIATE_TEST_SUITE_P(
    NotCharacters, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"EuroSign", "\xE2\x82\xAC", {noPcKey}},
        DecodeCase{"Cjk", "\xE4\xB8\xAD", {noPcKey}},
        DecodeCase{"Emoji", "\xF0\x9F\x98\x80", {noPcKey}},
        DecodeCase{"C1Control", "\xC2\x85", {noPcKey}},
        DecodeCase{
            "LatinOneByteAmongLetters",
            "ttt\xE9ttt",
            {plain('t'), plain('t'), plain('t'), noPcKey, plain('t'), plain('t'), plain('t')}},
        DecodeCase{"FileNameThenEnter",
                   "\xE9T\xE9.BAT\r",
                   {noPcKey, plain('T'), noPcKey, plain('.'), plain('B'), plain('A'), plain('T'),
                    plain(13)}},
        DecodeCase{"LoneContinuationByte", "a\x80z", {plain('a'), noPcKey, plain('z')}},
        DecodeCase{"StartByteThatNeverStarts", "\xFF\xC0", {noPcKey, noPcKey}},
        DecodeCase{"OverlongSlash", "\xC0\xAF", {noPcKey, noPcKey}},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {noPcKey, noPcKey, noPcKey}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {noPcKey, noPcKey, noPcKey}},
        DecodeCase{
            "PastTheLastCharacter", "\xF4\x90\x80\x80", {noPcKey, noPcKey, noPcKey, noPcKey}},
        DecodeCase{"CharacterCutByEnter", "\xE2\x94\r", {noPcKey, plain(13)}},
        DecodeCase{"CharacterCutByEsc", "\xC3\x1B[A", {noPcKey, extended(72)}},
        DecodeCase{"UnfinishedAtTheEnd", "ab\xE2\x94", {plain('a'), plain('b'), noPcKey}}),
    caseName);

// A character that arrives as text is never an editing key: the code page's glyphs of the
// control codes 1 to 31 and 127 are those characters, as the PC gives them when typed with Alt
// and the keypad (scan code 0), not the control keys of their codes.
INSTANTIATE_TEST_SUITE_P(
    ControlCodeGlyphs, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"SmileyIsNoCtrlA", "\xE2\x98\xBA", {glyph(1)}},
                      DecodeCase{"InverseBulletIsNoBackspace", "\xE2\x97\x98", {glyph(8)}},
                      DecodeCase{"NoteIsNoEnter", "\xE2\x99\xAA", {glyph(13)}},
                      DecodeCase{"ArrowRightIsNoEndOfFile", "\xE2\x86\x92", {glyph(26)}},
                      DecodeCase{"ArrowLeftIsNoEsc", "\xE2\x86\x90", {glyph(27)}},
                      DecodeCase{"TriangleDownIsNoCtrlUnderscore", "\xE2\x96\xBC", {glyph(31)}},
                      DecodeCase{"SectionSign", "\xC2\xA7", {glyph(21)}},
                      DecodeCase{"PilcrowSign", "\xC2\xB6", {glyph(20)}},
                      DecodeCase{"HouseIsNoDel", "\xE2\x8C\x82", {glyph(127)}},
                      DecodeCase{"PastedAmongLetters",
                                 "go\xE2\x99\xAAon",
                                 {plain('g'), plain('o'), glyph(13), plain('o'), plain('n')}},
                      DecodeCase{"TheControlKeysThemselvesStay",
                                 "\r\x08\x1A\x1B",
                                 {plain(13), plain(8), plain(26), plain(27)}}),
    caseName);

// Ctrl-C gets through whatever is held, but the held part fares differently. A lone Esc before it
// vanishes into the break, while an unfinished ESC [ 1 still counts as a key of its own. The form
// 99;5u is the letter c, code 99, with the modifier for Ctrl. The heart has code 3 in the code
// page too, yet as a character it must not break.
INSTANTIATE_TEST_SUITE_P(
    BreakKey, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"CtrlC", "\x03", {breakKey}},
                      DecodeCase{"CtrlCAmongLetters", "a\x03z", {plain('a'), breakKey, plain('z')}},
                      DecodeCase{"EscThenCtrlC", "\x1B\x03", {breakKey}},
                      DecodeCase{
                          "CtrlCEndsAnUnfinishedSequence", "\x1B[1\x03", {noPcKey, breakKey}},
                      DecodeCase{"CtrlCAsModifiedCharacter", "\x1B[99;5u", {breakKey}},
                      DecodeCase{"HeartGlyphIsNoBreak", "\xE2\x99\xA5", {glyph(3)}}),
    caseName);

// Esc and a character within the wait are one Alt key with the scan code of the physical key, so X
// and x both give 45. Where no Alt key fits, as before a line feed or a UTF-8 character, Esc stays
// a key of its own. Some literals are split in two because a hex escape takes in all hex digits
// after it: \x1B followed directly by a would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    EscapeAndAlt, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"LoneEsc", "\x1B", {plain(27)}},
                      DecodeCase{"AltQ", "\x1Bq", {extended(16)}},
                      DecodeCase{"AltP", "\x1Bp", {extended(25)}},
                      DecodeCase{"AltA",
                                 "\x1B"
                                 "a",
                                 {extended(30)}},
                      DecodeCase{"AltM", "\x1Bm", {extended(50)}},
                      DecodeCase{"AltShiftXLikeAltX", "\x1BX", {extended(45)}},
                      DecodeCase{"Alt1",
                                 "\x1B"
                                 "1",
                                 {extended(120)}},
                      DecodeCase{"Alt0",
                                 "\x1B"
                                 "0",
                                 {extended(129)}},
                      DecodeCase{"AltEquals", "\x1B=", {extended(131)}},
                      DecodeCase{"AltComma", "\x1B,", {extended(51)}},
                      DecodeCase{"AltShiftOneLikeAltOne", "\x1B!", {extended(120)}},
                      DecodeCase{"AltBracketAlone", "\x1B[", {extended(26)}},
                      DecodeCase{"AltOAlone", "\x1BO", {extended(24)}},
                      DecodeCase{"AltEnter", "\x1B\r", {extended(28)}},
                      DecodeCase{"AltBackspace", "\x1B\x7F", {extended(14)}},
                      DecodeCase{"AltCtrlH", "\x1B\b", {extended(14)}},
                      DecodeCase{"AltTab", "\x1B\t", {extended(165)}},
                      DecodeCase{"AltSpaceIsNoBlank", "\x1B ", {noPcKey}},
                      DecodeCase{"AltMinusThenLetter", "\x1B-c", {extended(130), plain('c')}},
                      DecodeCase{"AltCommaThenLetter", "\x1B,c", {extended(51), plain('c')}},
                      DecodeCase{"EscThenCtrlEnter", "\x1B\n", {plain(27), plain(10)}},
                      DecodeCase{"EscThenCharacter", "\x1B\xC3\xA9", {plain(27), plain(130)}},
                      DecodeCase{"TwoEscs", "\x1B\x1B", {plain(27), plain(27)}},
                      DecodeCase{"EscThenAltQ", "\x1B\x1Bq", {plain(27), extended(16)}},
                      // Left at the introducer when the wait runs out: no Alt sequence, so
                      // the first Esc is a key of its own and the rest Alt-[ and Alt-O.
                      DecodeCase{"EscThenAltBracket", "\x1B\x1B[", {plain(27), extended(26)}},
                      DecodeCase{"EscThenAltO", "\x1B\x1BO", {plain(27), extended(24)}},
                      DecodeCase{
                          "AltKeepsOrder", "a\x1Bqb", {plain('a'), extended(16), plain('b')}}),
    caseName);

// Each key in the forms terminals send it: xterm and its kin after CSI and SS3, the vt220
// numbers, rxvt's and the Linux console's own.
INSTANTIATE_TEST_SUITE_P(
    CursorAndFunctionKeys, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"Up", "\x1B[A", {extended(72)}}, DecodeCase{"UpSs3", "\x1BOA", {extended(72)}},
        DecodeCase{"Down", "\x1B[B", {extended(80)}}, DecodeCase{"Right", "\x1B[C", {extended(77)}},
        DecodeCase{"Left", "\x1BOD", {extended(75)}}, DecodeCase{"Home", "\x1B[H", {extended(71)}},
        DecodeCase{"HomeSs3", "\x1BOH", {extended(71)}},
        DecodeCase{"HomeVt220", "\x1B[1~", {extended(71)}},
        DecodeCase{"HomeRxvt", "\x1B[7~", {extended(71)}},
        DecodeCase{"End", "\x1B[F", {extended(79)}},
        DecodeCase{"EndVt220", "\x1B[4~", {extended(79)}},
        DecodeCase{"EndRxvt", "\x1B[8~", {extended(79)}},
        DecodeCase{"Ins", "\x1B[2~", {extended(82)}}, DecodeCase{"Del", "\x1B[3~", {extended(83)}},
        DecodeCase{"PgUp", "\x1B[5~", {extended(73)}},
        DecodeCase{"PgDn", "\x1B[6~", {extended(81)}},
        DecodeCase{"ShiftTab", "\x1B[Z", {extended(15)}},
        DecodeCase{"KeypadMiddleWithoutNumLock", "\x1B[E", {extended(76)}},
        DecodeCase{"F1", "\x1BOP", {extended(59)}},
        DecodeCase{"F1Vt220", "\x1B[11~", {extended(59)}},
        DecodeCase{"F1Linux", "\x1B[[A", {extended(59)}},
        DecodeCase{"F4", "\x1BOS", {extended(62)}}, DecodeCase{"F5", "\x1B[15~", {extended(63)}},
        DecodeCase{"F5Linux", "\x1B[[E", {extended(63)}},
        DecodeCase{"F6", "\x1B[17~", {extended(64)}}, DecodeCase{"F10", "\x1B[21~", {extended(68)}},
        DecodeCase{"F11", "\x1B[23~", {extended(133)}},
        DecodeCase{"F12", "\x1B[24~", {extended(134)}},
        DecodeCase{"KeysInARow", "\x1B[A\x1B[Bx", {extended(72), extended(80), plain('x')}}),
    caseName);

// The PC's own codes for keys with Shift, Ctrl and Alt; a shifted cursor or editing key is
// the key itself.
INSTANTIATE_TEST_SUITE_P(
    ModifiedKeys, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"ShiftF1", "\x1B[1;2P", {extended(84)}},
                      DecodeCase{"ShiftF1ModifierAlone", "\x1BO2P", {extended(84)}},
                      DecodeCase{"ShiftF10", "\x1B[21;2~", {extended(93)}},
                      DecodeCase{"CtrlF1", "\x1B[1;5P", {extended(94)}},
                      DecodeCase{"CtrlF5", "\x1B[15;5~", {extended(98)}},
                      DecodeCase{"CtrlF10", "\x1B[21;5~", {extended(103)}},
                      DecodeCase{"AltF1", "\x1B[1;3P", {extended(104)}},
                      DecodeCase{"AltF10", "\x1B[21;3~", {extended(113)}},
                      DecodeCase{"ShiftF11", "\x1B[23;2~", {extended(135)}},
                      DecodeCase{"ShiftF12", "\x1B[24;2~", {extended(136)}},
                      DecodeCase{"CtrlF11", "\x1B[23;5~", {extended(137)}},
                      DecodeCase{"CtrlF12", "\x1B[24;5~", {extended(138)}},
                      DecodeCase{"AltF11", "\x1B[23;3~", {extended(139)}},
                      DecodeCase{"AltF12", "\x1B[24;3~", {extended(140)}},
                      DecodeCase{"CtrlUp", "\x1B[1;5A", {extended(141)}},
                      DecodeCase{"CtrlDown", "\x1B[1;5B", {extended(145)}},
                      DecodeCase{"CtrlLeft", "\x1B[1;5D", {extended(115)}},
                      DecodeCase{"CtrlRight", "\x1B[1;5C", {extended(116)}},
                      DecodeCase{"CtrlHome", "\x1B[1;5H", {extended(119)}},
                      DecodeCase{"CtrlEnd", "\x1B[1;5F", {extended(117)}},
                      DecodeCase{"CtrlPgUp", "\x1B[5;5~", {extended(132)}},
                      DecodeCase{"CtrlPgDn", "\x1B[6;5~", {extended(118)}},
                      DecodeCase{"CtrlIns", "\x1B[2;5~", {extended(146)}},
                      DecodeCase{"CtrlDel", "\x1B[3;5~", {extended(147)}},
                      DecodeCase{"CtrlTabModifyOtherKeys", "\x1B[27;5;9~", {extended(148)}},
                      DecodeCase{"CtrlTabCsiU", "\x1B[9;5u", {extended(148)}},
                      DecodeCase{"AltHome", "\x1B[1;3H", {extended(151)}},
                      DecodeCase{"AltUp", "\x1B[1;3A", {extended(152)}},
                      DecodeCase{"AltUpAfterEsc", "\x1B\x1B[A", {extended(152)}},
                      DecodeCase{"AltPgUp", "\x1B[5;3~", {extended(153)}},
                      DecodeCase{"AltLeft", "\x1B[1;3D", {extended(155)}},
                      DecodeCase{"AltRight", "\x1B[1;3C", {extended(157)}},
                      DecodeCase{"AltEnd", "\x1B[1;3F", {extended(159)}},
                      DecodeCase{"AltDown", "\x1B[1;3B", {extended(160)}},
                      DecodeCase{"AltPgDn", "\x1B[6;3~", {extended(161)}},
                      DecodeCase{"AltIns", "\x1B[2;3~", {extended(162)}},
                      DecodeCase{"AltDel", "\x1B[3;3~", {extended(163)}},
                      DecodeCase{"AltEnterCsiU", "\x1B[13;3u", {extended(28)}},
                      DecodeCase{"AltBackspaceCsiU", "\x1B[127;3u", {extended(14)}},
                      DecodeCase{"CtrlAltDelCountsAlt", "\x1B[3;7~", {extended(163)}},
                      DecodeCase{"CtrlShiftUpCountsCtrl", "\x1B[1;6A", {extended(141)}},
                      DecodeCase{"ShiftLeft", "\x1B[1;2D", {extended(75)}},
                      DecodeCase{"ShiftHome", "\x1B[1;2H", {extended(71)}},
                      DecodeCase{"ShiftEnd", "\x1B[1;2F", {extended(79)}},
                      DecodeCase{"ShiftPgUp", "\x1B[5;2~", {extended(73)}},
                      DecodeCase{"ShiftIns", "\x1B[2;2~", {extended(82)}},
                      DecodeCase{"ShiftDel", "\x1B[3;2~", {extended(83)}},
                      DecodeCase{"ShiftUpRxvt", "\x1B[a", {extended(72)}},
                      DecodeCase{"ShiftDelRxvt", "\x1B[3$", {extended(83)}},
                      DecodeCase{"CtrlLeftRxvt", "\x1BOd", {extended(115)}},
                      DecodeCase{"CtrlPgUpRxvt", "\x1B[5^", {extended(132)}},
                      DecodeCase{"CtrlShiftF1Rxvt", "\x1B[11@", {extended(94)}},
                      DecodeCase{"AltF1Linux", "\x1B\x1B[[A", {extended(104)}},
                      DecodeCase{"MetaUpHasNoPcCode", "\x1B[1;9A", {noPcKey}},
                      DecodeCase{"AltMiddleHasNoPcCode", "\x1B[1;3E", {noPcKey}}),
    caseName);

// With NumLock on the PC keypad gives digits, the symbols and Enter, whatever the terminal
// says of its keypad.
INSTANTIATE_TEST_SUITE_P(
    Keypad, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"Digits", "\x1BOp\x1BOq\x1BOu\x1BOy", plainText("0159")},
                      DecodeCase{"Symbols", "\x1BOj\x1BOk\x1BOm\x1BOn\x1BOo", plainText("*+-./")},
                      DecodeCase{"Comma", "\x1BOl", plainText(",")},
                      DecodeCase{"Equals", "\x1BOX", plainText("=")},
                      DecodeCase{"Enter", "\x1BOM", {plain(13)}},
                      DecodeCase{"ShiftedDigit", "\x1BO2r", plainText("2")},
                      DecodeCase{"CsiDigit", "\x1B[1;2q", plainText("1")},
                      DecodeCase{"CsiEnter", "\x1B[M", {plain(13)}},
                      DecodeCase{"CtrlDigitHasNoPcCode", "\x1BO5r", {noPcKey}},
                      DecodeCase{"AltEnterHasNoPcCode", "\x1B\x1BOM", {noPcKey}}),
    caseName);

// Every other complete escape sequence is one key, never Alt and letters.
INSTANTIATE_TEST_SUITE_P(
    UnknownSequences, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"UnknownNumberWithCtrl", "\x1B[99;5~", {noPcKey}},
                      DecodeCase{"UnknownFinal", "\x1B[5z", {noPcKey}},
                      DecodeCase{"UnknownSs3", "\x1BOz", {noPcKey}},
                      DecodeCase{"F13", "\x1B[25~", {noPcKey}},
                      DecodeCase{"PrivateMarker", "\x1B[?1;2c", {noPcKey}},
                      DecodeCase{"SgrMouse", "\x1B[<0;12;5M", {noPcKey}},
                      DecodeCase{"Intermediate", "\x1B[1 q", {noPcKey}},
                      DecodeCase{"ParameterAfterIntermediate", "\x1B[1 2q", {noPcKey}},
                      DecodeCase{"FocusIn", "\x1B[I", {noPcKey}},
                      DecodeCase{
                          "PasteMarks", "\x1B[200~x\x1B[201~", {noPcKey, plain('x'), noPcKey}},
                      DecodeCase{"LetterAfterCsiU", "\x1B[97u", {noPcKey}},
                      DecodeCase{"SubParameters", "\x1B[97:65;2u", {noPcKey}},
                      DecodeCase{"HugeNumber", "\x1B[99999999999999999999;5~", {noPcKey}},
                      DecodeCase{"LongSequence", "\x1B[" + std::string(500, '1') + "A", {noPcKey}},
                      DecodeCase{"UnfinishedThenLetters", "\x1B[1;", {noPcKey}},
                      DecodeCase{"CutByAnotherSequence", "\x1B[1;5\x1B[A", {noPcKey, extended(72)}},
                      DecodeCase{"CutByCharacter", "\x1BO\xC3\xA9", {extended(24), plain(130)}}),
    caseName);

// What a terminal reports (its window title, a colour, an answer to a query) comes as a
// control string, ended by ST or, after OSC, by BEL: one key however long, never letters.
INSTANTIATE_TEST_SUITE_P(
    ControlStrings, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"TitleEndedByBel", "\x1B]0;prompt-designer\x07", {noPcKey}},
        DecodeCase{"TitleEndedBySt", "\x1B]2;Saved and closed\x1B\\", {noPcKey}},
        DecodeCase{"ColourReply", "\x1B]11;rgb:0000/0000/aaaa\x1B\\", {noPcKey}},
        DecodeCase{"StatusReply", "\x1BP1$r0m\x1B\\", {noPcKey}},
        DecodeCase{"ApplicationCommand", "\x1B_Gi=31;OK\x1B\\", {noPcKey}},
        DecodeCase{"PrivacyMessage", "\x1B^secret\x1B\\", {noPcKey}},
        DecodeCase{"StartOfString", "\x1BXany text\x1B\\", {noPcKey}},
        DecodeCase{"CharactersInside", "\x1B]2;caf\xC3\xA9 \xE2\x99\xAA\x07", {noPcKey}},
        DecodeCase{"FormatEffectorsInside", "\x1B]2;a\tb\rc\nd\bf\x07", {noPcKey}},
        DecodeCase{"EightBitTerminatorInUtf8", "\x1B]2;x\xC2\x9C", {noPcKey}},
        // U+201C and U+201D end in 9C and 9D: bytes of characters there, no terminator.
        DecodeCase{"QuotationMarksInside", "\x1B]2;\xE2\x80\x9CT\xE2\x80\x9D\x07", {noPcKey}},
        DecodeCase{"LettersAround", "a\x1B]0;t\x07z", {plain('a'), noPcKey, plain('z')}},
        DecodeCase{"TwoInARow", "\x1B]0;t\x07\x1BP0$r\x1B\\", {noPcKey, noPcKey}},
        DecodeCase{"KeyAfterTheTerminator", "\x1BP1$r0m\x1B\\\x1B[A", {noPcKey, extended(72)}},
        DecodeCase{"CutByCtrlC", "\x1B]2;ab\x03", {noPcKey, breakKey}},
        DecodeCase{"CutByASequence", "\x1B]2;ab\x1B[Bx", {noPcKey, extended(80), plain('x')}},
        DecodeCase{"CancelledByCan", "\x1B]2;ab\x18z", {noPcKey, plain('z')}},
        DecodeCase{"CancelledBySub", "\x1BPab\x1Az", {noPcKey, plain('z')}},
        DecodeCase{"NeverEnded", "\x1B]2;abc", {noPcKey}},
        DecodeCase{"NeverEndedButForAnEsc", "\x1B]2;abc\x1B", {noPcKey, plain(27)}},
        DecodeCase{"LongerThanAnyIsStillOne",
                   "\x1B]52;c;" + std::string(5000, 'Q') + "\x07z",
                   {noPcKey, plain('z')}},
        DecodeCase{"NeverEndedLong", "\x1B]" + std::string(5000, 'a'), {noPcKey}},
        DecodeCase{"AltRightBracketAlone", "\x1B]", {extended(27)}},
        DecodeCase{"AltShiftPAlone", "\x1BP", {extended(25)}},
        DecodeCase{"AltUnderscoreAlone", "\x1B_", {extended(130)}},
        DecodeCase{"AltCaretAlone", "\x1B^", {extended(125)}},
        DecodeCase{"EscThenAltShiftP", "\x1B\x1BP", {plain(27), extended(25)}},
        DecodeCase{"EightBitIntroducerInUtf8",
                   "\xC2\x9D"
                   "0;t\xC2\x9C",
                   {noPcKey}},
        DecodeCase{"EightBitIntroducerEndedByBel",
                   "\xC2\x9D"
                   "0;t\x07",
                   {noPcKey}},
        DecodeCase{"EightBitIntroducerAlone", "\xC2\x9D", {noPcKey}}),
    caseName);

// A mouse report in the X10 form, `ESC [ M` and three bytes of 32 and more, is one key; the
// same three bytes without a report after them are the keypad's Enter.
INSTANTIATE_TEST_SUITE_P(
    MouseReports, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"ClickAtColumn56", "\x1B[M XB", {noPcKey}},
                      DecodeCase{"ClickAndRelease", "\x1B[M XB\x1B[M#XB", {noPcKey, noPcKey}},
                      DecodeCase{"FarColumnsAsHighBytes", "\x1B[M \xE0\xA0", {noPcKey}},
                      DecodeCase{"LettersAfter", "\x1B[M!4%ab", {noPcKey, plain('a'), plain('b')}},
                      DecodeCase{"WithAltsEsc", "\x1B\x1B[M XB", {noPcKey}},
                      DecodeCase{"CutShort", "\x1B[M X", {noPcKey}},
                      DecodeCase{"CutByEnter", "\x1B[M X\r", {noPcKey, plain(13)}},
                      DecodeCase{"KeypadEnterThenEnter", "\x1B[M\r", {plain(13), plain(13)}},
                      DecodeCase{"KeypadEnterThenAKey", "\x1B[M\x1B[A", {plain(13), extended(72)}},
                      DecodeCase{"EightBitCsiUp",
                                 "\xC2\x9B"
                                 "A",
                                 {extended(72)}},
                      DecodeCase{"EightBitCsiAlone", "\xC2\x9B", {noPcKey}}),
    caseName);

// The decoder's settings for what the terminal sends: a line feed as Enter, and characters in
// a single-byte set, where the bytes from A0 are characters mapped to the code page as UTF-8
// ones are, and 80 to 9F are controls.
constexpr KeyDecoderSettings lineFeedIsEnter{true, InputCharacterSet::utf8};
// The first value leaves a line feed as Ctrl-Enter, so these rows change the character set alone.
constexpr KeyDecoderSettings latin1{false, InputCharacterSet::iso8859_1};
// Differs from the set above in a few places only. The tables use two of them: BD is one half
// there but a ligature here, and A4 is the euro sign here. The code page has neither of the
// latter, so both give a key without a PC code.
constexpr KeyDecoderSettings latin9{false, InputCharacterSet::iso8859_15};

// Each effect of the setting stands beside the same bytes without it. Alone the byte gives 13 in
// place of 10. After Esc the change is larger: one key, Alt-Enter with scan code 28, in place of
// two keys, Esc and Ctrl-Enter.
INSTANTIATE_TEST_SUITE_P(
    LineFeed, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"IsEnterWhereSet", "\n", {plain(13)}, lineFeedIsEnter},
        DecodeCase{"IsCtrlEnterElse", "\n", {plain(10)}, {}},
        DecodeCase{"CarriageReturnStaysEnter", "\r", {plain(13)}, lineFeedIsEnter},
        DecodeCase{"EndsATypedLine", "ab\n", {plain('a'), plain('b'), plain(13)}, lineFeedIsEnter},
        DecodeCase{"AfterEscIsAltEnter", "\x1B\n", {extended(28)}, lineFeedIsEnter},
        DecodeCase{"AfterEscElseIsEscAndCtrlEnter", "\x1B\n", {plain(27), plain(10)}, {}},
        DecodeCase{"CutsASequence", "\x1B[1\n", {noPcKey, plain(13)}, lineFeedIsEnter}),
    caseName);

// Here one byte above 7F is complete in itself, so nothing waits for a continuation. In 80 to 9F a
// few bytes do open or end sequences: 9B acts as ESC [, 8F as ESC O, 9D as ESC ] and 9C as the
// terminator. Inside a string E9 is just text and must not end it. The literals split after a byte
// keep a following digit or letter out of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    SingleByteSets, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"Latin1EAcute", "\xE9", {plain(130)}, latin1},
        DecodeCase{"Latin1NTilde", "\xF1", {plain(164)}, latin1},
        DecodeCase{"Latin1NoBreakSpace", "\xA0", {plain(255)}, latin1},
        DecodeCase{"Latin1Pound", "\xA3", {plain(156)}, latin1},
        DecodeCase{"Latin1OneHalf", "\xBD", {plain(171)}, latin1},
        DecodeCase{"Latin1YDiaeresis", "\xFF", {plain(152)}, latin1},
        DecodeCase{"Latin1LetterTheCodePageLacks", "\xC3", {noPcKey}, latin1},
        DecodeCase{"Latin1AmongLetters",
                   "caf\xE9\r",
                   {plain('c'), plain('a'), plain('f'), plain(130), plain(13)},
                   latin1},
        DecodeCase{"Latin1TakesUtf8AsTwoCharacters", "\xC3\xA9", {noPcKey, noPcKey}, latin1},
        DecodeCase{
            "Latin1ControlsAreNoCharacters", "\x80\x85\x9A", {noPcKey, noPcKey, noPcKey}, latin1},
        DecodeCase{"Latin1EightBitCsi",
                   "\x9B"
                   "A",
                   {extended(72)},
                   latin1},
        DecodeCase{"Latin1EightBitSs3",
                   "\x8F"
                   "P",
                   {extended(59)},
                   latin1},
        DecodeCase{"Latin1EightBitString",
                   "\x9D"
                   "0;caf\xE9\x9C"
                   "a",
                   {noPcKey, plain('a')},
                   latin1},
        DecodeCase{"Latin1StringEndedByEightBitSt", "\x1BP1$r\xE9\x9C", {noPcKey}, latin1},
        DecodeCase{"Latin1AltEAcuteIsEscAndTheLetter", "\x1B\xE9", {plain(27), plain(130)}, latin1},
        DecodeCase{"Latin9EAcute", "\xE9", {plain(130)}, latin9},
        DecodeCase{"Latin9OeInPlaceOfOneHalf", "\xBD", {noPcKey}, latin9},
        DecodeCase{"Latin9EuroSign", "\xA4", {noPcKey}, latin9},
        DecodeCase{"Latin9Pound", "\xA3", {plain(156)}, latin9},
        DecodeCase{"Utf8RefusesTheSingleByte", "\xE9", {noPcKey}, {}}),
    caseName);

// The codeset name decides how bytes from A0 up are read, so a name taken wrongly would garble
// accented letters. The set is picked by name, and a codeset that is neither UTF-8 nor ISO-8859-15
// falls back to ISO-8859-1.
TEST(InputCharacterSetTest, CodesetNamesTheSetTheTerminalSends) {
    using console::inputCharacterSetOfCodeset;
    EXPECT_EQ(inputCharacterSetOfCodeset("UTF-8"), InputCharacterSet::utf8);
    // Systems spell the same codeset in several ways, so case and hyphens must not count. The
    // short form of ISO-8859-15 below checks the same.
    EXPECT_EQ(inputCharacterSetOfCodeset("utf8"), InputCharacterSet::utf8);
    EXPECT_EQ(inputCharacterSetOfCodeset("ISO-8859-15"), InputCharacterSet::iso8859_15);
    EXPECT_EQ(inputCharacterSetOfCodeset("iso885915"), InputCharacterSet::iso8859_15);
    // Guards against a comparison by prefix: this name is the beginning of ISO-8859-15 and must
    // not be taken for it.
    EXPECT_EQ(inputCharacterSetOfCodeset("ISO-8859-1"), InputCharacterSet::iso8859_1);
    // The name glibc gives for plain ASCII in the C locale. It falls back to the single-byte set,
    // which agrees with ASCII below 80.
    EXPECT_EQ(inputCharacterSetOfCodeset("ANSI_X3.4-1968"), InputCharacterSet::iso8859_1);
    EXPECT_EQ(inputCharacterSetOfCodeset(""), InputCharacterSet::iso8859_1);
}

// The description's key strings name the sequences that no shape tells.
TEST(KeyDecoderTest, TerminalDescriptionNamesItsOwnSequences) {
    // Each entry tries one rule on when a described string counts. ESC [ 7 ~ would be Home by its
    // usual meaning and is End here. ESC [ M and the lone 08 are described too but must keep their
    // own meanings. ESC [ Z q runs on past the final byte Z, so it can never match as one
    // sequence.
    const std::vector<TerminalKeyString> described{
        {"\x1B[2$", NamedKey::insert, console::shiftModifier},
        {"\x1B[7~", NamedKey::end, Modifiers{}},
        {"\x1B[M", NamedKey::f1, Modifiers{}},
        {"\x1B[Zq", NamedKey::f2, Modifiers{}},
        {"\x08", NamedKey::left, Modifiers{}},
    };
    const std::vector<DecodedKey> expected{
        extended(82),              // as the description says
        extended(79),              // the description over the usual meaning
        plain(13),                 // ... but never over the keypad's
        extended(15),  plain('q'), // a string no terminal could send as one key is not read
        plain(8),                  // a single control character stays itself
        extended(159),             // Alt with a described key
    };
    // The order matters. ESC [ M is followed by another Esc, which is below 32, so it is Enter;
    // three bytes of 32 and more after it would make it a mouse report. The last part is the
    // described End with an Esc before it, hence Alt-End, 159, and not Alt-Home, 151.
    const std::string bytes = "\x1B[2$\x1B[7~\x1B[M\x1B[Zq\x08\x1B\x1B[7~";
    EXPECT_EQ(decodeAtOnce(bytes, described), expected);
    // The described strings have to survive being read in pieces as well, when the decoder cannot
    // yet see whether the whole string will come.
    EXPECT_EQ(decodeByteByByte(bytes, described), expected);
}

// Follows one Esc through its life, and fixes the deadline as the first moment at which the wait
// counts as over.
TEST(KeyDecoderTest, EscIsHeldUntilItsWaitIsOver) {
    KeyDecoder decoder(escapeWait);
    // An empty result does not mean the byte was ignored: the decoder holds it, and the deadline
    // is how the caller learns when to come back.
    EXPECT_TRUE(decoder.decode("\x1B", start).empty());
    EXPECT_EQ(decoder.deadline(), start + escapeWait);
    // Calling expire too early must be harmless. It gives nothing and keeps the Esc held for the
    // next call.
    EXPECT_TRUE(decoder.expire(start + escapeWait - 1ms).empty());
    EXPECT_EQ(decoder.expire(start + escapeWait), std::vector<DecodedKey>{plain(27)});
    // With nothing held there is no deadline, so a caller can go back to waiting for input without
    // a time limit.
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    // A second call must not give the same Esc again.
    EXPECT_TRUE(decoder.expire(start + 10 * escapeWait).empty());
}

// No call of expire comes between the reads. A caller may be late, so decode itself has to look at
// the time and release the old Esc before it reads the new byte.
TEST(KeyDecoderTest, LetterAfterTheWaitIsNoAltKey) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode("\x1B", start).empty());
    // Exactly at the deadline, which already counts as too late. The expected list stands in
    // parentheses because the macro would otherwise take the comma between its braces for one
    // between arguments.
    EXPECT_EQ(decoder.decode("q", start + escapeWait),
              (std::vector<DecodedKey>{plain(27), plain('q')}));
}

// The other side of the same limit: at 24ms of 25 the two bytes still join, and q with Alt has
// scan code 16.
TEST(KeyDecoderTest, LetterJustInsideTheWaitIsAnAltKey) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode("\x1B", start).empty());
    EXPECT_EQ(decoder.decode("q", start + escapeWait - 1ms), std::vector<DecodedKey>{extended(16)});
}

// The wait runs from the last byte, so a sequence that trickles in byte by byte, each within
// the wait, is still one key.
TEST(KeyDecoderTest, WaitRunsFromTheLastByte) {
    KeyDecoder decoder(escapeWait);
    const std::string sequence = "\x1B[15;5~";
    TimePoint now = start;
    // Stops before the last byte, which is sent on its own below. That leaves six of the seven
    // bytes here, and none of them may bring out a key.
    for (std::size_t i = 0; i + 1 < sequence.size(); ++i) {
        EXPECT_TRUE(decoder.decode(sequence.substr(i, 1), now).empty());
        // The deadline has to move with each byte. If it stayed at the one set by the Esc, the
        // third byte would already come too late.
        EXPECT_EQ(decoder.deadline(), now + escapeWait);
        // The longest gap that is still within the wait. Six of them at 24ms put the last byte
        // 144ms after the Esc, far beyond a single wait of 25ms.
        now += escapeWait - 1ms;
    }
    // All seven bytes together are Ctrl-F5, code 98. A decoder that had given up on the way would
    // show the tilde as a typed character.
    EXPECT_EQ(decoder.decode("~", now), std::vector<DecodedKey>{extended(98)});
}

// In time the two reads would be Ctrl-Up, code 141. Too late, the held part ends as one key
// without a PC code, and the second read starts afresh, so its bytes are ordinary characters.
TEST(KeyDecoderTest, UnfinishedSequenceAfterTheWaitIsOneKeyAndTheRestIsTyped) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode("\x1B[1;", start).empty());
    EXPECT_EQ(decoder.decode("5A", start + escapeWait),
              (std::vector<DecodedKey>{noPcKey, plain('5'), plain('A')}));
}

// The wait is not for Esc alone: half a UTF-8 character is held in the same way and has the same
// deadline.
TEST(KeyDecoderTest, UnfinishedCharacterAfterTheWaitIsNoCharacter) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode("\xC3", start).empty());
    EXPECT_EQ(decoder.deadline(), start + escapeWait);
    // In time the two bytes would be one key, code 130. Too late they are two faults, a start byte
    // with nothing after it and a continuation byte with nothing before it, and each counts as a
    // key.
    EXPECT_EQ(decoder.decode("\xA9", start + escapeWait),
              (std::vector<DecodedKey>{noPcKey, noPcKey}));
}

// Nothing of a control string is kept: one that is never ended counts as its key once it is
// longer than any report, and what follows of it, up to its end, goes with it.
TEST(KeyDecoderTest, ControlStringNeverEndedCountsAtItsLimit) {
    KeyDecoder decoder(escapeWait);
    // The string has taken in 4000 characters and is still below the limit, so nothing comes out
    // yet.
    EXPECT_TRUE(decoder.decode("\x1B]2;" + std::string(4000, 'a'), start).empty());
    // The limit is passed somewhere in these 200 bytes, and the key comes out in the middle of the
    // string, without a terminator. The test does not fix the exact limit, but one below the 4000
    // characters already sent or far above 4200 would fail here.
    EXPECT_EQ(decoder.decode(std::string(200, 'a'), start + 1ms), std::vector<DecodedKey>{noPcKey});
    // The rest, BEL included, must give nothing at all. A second key here would mean the string
    // was counted twice, and letters would mean its text was taken for typing.
    EXPECT_TRUE(decoder.decode(std::string(10000, 'a') + "\x07", start + 2ms).empty());
    // The BEL has ended the skipping, so nothing is left to wait for.
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    // Shows that the decoder is back to normal: the same letter that was swallowed a moment ago is
    // now a key.
    EXPECT_EQ(decoder.decode("a", start + 3ms), std::vector<DecodedKey>{plain('a')});
}

// Below the limit a string ends by time, as any other unfinished sequence does. Otherwise a stray
// ESC ] would go on swallowing what the user types.
TEST(KeyDecoderTest, ControlStringNeverEndedIsOverWhenTheWaitRunsOut) {
    KeyDecoder decoder(escapeWait);
    EXPECT_TRUE(decoder.decode("\x1B]0;ab", start).empty());
    EXPECT_EQ(decoder.deadline(), start + escapeWait);
    // The late letter is not part of the string any more. The string gives its one key first, then
    // t is typed.
    EXPECT_EQ(decoder.decode("t", start + escapeWait),
              (std::vector<DecodedKey>{noPcKey, plain('t')}));
}

// An ordinary character must come out of the same call that brings it. If it were held too, each
// letter typed would lag by the whole wait.
TEST(KeyDecoderTest, NothingHeldWithoutEsc) {
    KeyDecoder decoder(escapeWait);
    EXPECT_EQ(decoder.decode("a", start), std::vector<DecodedKey>{plain('a')});
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

// The decoder gives two keys for the two bytes, but the queue hands out three entries, because the
// break key is delivered as two of them.
TEST(KeyDecoderTest, BreakKeyReachesTheQueueAsCtrlCAndExtendedZeroWithTheBreakFlag) {
    KeyDecoder decoder(escapeWait);
    console::KeyQueue queue;
    console::deliver(decoder.decode("a\x03", start), queue);
    // The flag is up as soon as the keys are delivered, before anything is taken out, so a program
    // can notice the break without reading the a typed ahead of it.
    EXPECT_TRUE(queue.breakPending());
    EXPECT_EQ(queue.pop(), "a");
    EXPECT_EQ(queue.pop(), "\x03");
    // Taking the Ctrl-C out does not lower the flag, as the second half of the break is still in
    // the queue.
    EXPECT_TRUE(queue.breakPending());
    // The second half of the break. Its order after the Ctrl-C is part of what is checked.
    EXPECT_EQ(queue.pop(), extendedKey(0));
    EXPECT_TRUE(queue.empty());
}

TEST(KeyDecoderTest, EveryAltLetterHasTheScanCodeOfItsKey) {
    // The scan codes of the PC keyboard's letter keys, A to Z.
    const int scanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    // The letters follow one another without gaps in ASCII, so the distance from a is the index
    // into the table. For q it is 16, where the table also holds 16, the same code as in the row
    // AltQ.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Lower-case letters are sent because some capitals after Esc, such as O, P and X, can
        // also open longer sequences. A letter here can only be Alt with that key.
        EXPECT_EQ(decodeAtOnce(std::string("\x1B") + letter),
                  std::vector<DecodedKey>{extended(scanCodes[letter - 'a'])})
            << "Alt-" << letter;
    }
}

TEST(KeyDecoderTest, EveryFunctionKeyWithEachModifierHasItsPcCode) {
    // xterm's numbers for F1 to F12 after CSI, and the PC codes plain, with Shift, Ctrl, Alt.
    const int numbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    // A line holds one key's codes in the order of the modifiers array below, and the two must be
    // changed together. F1 to F10 run without gaps in each column, from 59, 84, 94 and 104. F11
    // and F12 do not continue those runs but have the codes from 133 to 140.
    const int codes[12][4] = {
        {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
        {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
        {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    };
    // The number sent is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so Ctrl is 5 and Alt is 3.
    // A 1 means no modifier, which also checks that a key sent with it is the same as the plain
    // key.
    const int modifiers[4] = {1, 2, 5, 3};
    for (int key = 0; key < 12; ++key) {
        for (int modifier = 0; modifier < 4; ++modifier) {
            // Puts the sequence together from the two tables. For key 4 and modifier 2 it is ESC [
            // 15 ; 5 ~, which is F5 with Ctrl and must give 98.
            const std::string bytes = "\x1B[" + std::to_string(numbers[key]) + ";" +
                                      std::to_string(modifiers[modifier]) + "~";
            EXPECT_EQ(decodeAtOnce(bytes), std::vector<DecodedKey>{extended(codes[key][modifier])})
                << "F" << key + 1 << " with modifier " << modifiers[modifier];
        }
    }
}

} // namespace
