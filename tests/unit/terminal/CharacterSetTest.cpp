/*
 * Checks three conversions: from locale settings to a character set, from one glyph to its bytes
 * in a set, and from UTF-8 text to a line for the shell. Each has a case struct, a parameterised
 * fixture and a table of cases, and the test body compares the result with the expected value held
 * in the case. The fixtures hold no state, so cases can be added or reordered freely. The lambda
 * closing each table turns the case's name into the test's name, which must therefore be unique in
 * its table and made of letters, digits or underscores.
 */
#include "console/terminal/CharacterSet.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::CharacterSet;

struct LocaleCase {
    const char *name;
    const char *lcAll;
    const char *lcCtype;
    const char *lang;
    CharacterSet set;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's own
// namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const LocaleCase &c, std::ostream *out) {
    *out << c.name;
}

class LocaleCharacterSetTest : public ::testing::TestWithParam<LocaleCase> {};

// The arguments go in order of precedence. In AllC the first is "C" and the other two name UTF-8,
// yet iso8859_1 is expected; AllOverCtype is the reverse.
TEST_P(LocaleCharacterSetTest, TheFirstVariableSetNamesTheCodeset) {
    const LocaleCase &c = GetParam();
    EXPECT_EQ(console::characterSetOfLocale(c.lcAll, c.lcCtype, c.lang), c.set);
}

// The codeset is expected to match whatever its case and dashes: "UTF-8" and "utf8" are one, as
// are "ISO-8859-15" and "iso885915". "@euro" alone selects Latin-9, while a codeset outside the
// three sets, such as KOI8-R, falls back to Latin-1.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCharacterSetTest,
    ::testing::Values(
        LocaleCase{"LangUtf8", "", "", "en_US.UTF-8", CharacterSet::utf8},
        LocaleCase{"LowerCaseWithoutDash", "", "", "de_DE.utf8", CharacterSet::utf8},
        LocaleCase{"CUtf8", "", "", "C.UTF-8", CharacterSet::utf8},
        LocaleCase{"LangC", "", "", "C", CharacterSet::iso8859_1},
        LocaleCase{"Posix", "", "", "POSIX", CharacterSet::iso8859_1},
        LocaleCase{"NothingSet", "", "", "", CharacterSet::iso8859_1},
        LocaleCase{"Latin1", "", "", "fr_FR.ISO-8859-1", CharacterSet::iso8859_1},
        LocaleCase{"Latin9", "", "", "fr_FR.ISO-8859-15", CharacterSet::iso8859_15},
        LocaleCase{"Latin9Folded", "", "", "fr_FR.iso885915@euro", CharacterSet::iso8859_15},
        LocaleCase{"EuroWithoutCodeset", "", "", "de_DE@euro", CharacterSet::iso8859_15},
        LocaleCase{"NoCodeset", "", "", "de_DE", CharacterSet::iso8859_1},
        LocaleCase{"UtfWithModifier", "", "", "sr_RS.UTF-8@latin", CharacterSet::utf8},
        LocaleCase{"OtherCodeset", "", "", "ru_RU.KOI8-R", CharacterSet::iso8859_1},
        LocaleCase{"CtypeOverLang", "", "C", "en_US.UTF-8", CharacterSet::iso8859_1},
        LocaleCase{"AllOverCtype", "en_US.UTF-8", "C", "C", CharacterSet::utf8},
        LocaleCase{"AllC", "C", "en_US.UTF-8", "en_US.UTF-8", CharacterSet::iso8859_1}),
    [](const auto &info) { return std::string(info.param.name); });

struct GlyphCase {
    const char *name;
    char32_t glyph;
    std::string utf8, latin1, latin9;
};

void PrintTo(const GlyphCase &c, std::ostream *out) {
    *out << c.name;
}

class GlyphOutputTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphOutputTest, WrittenInTheCharacterSetOrAsAQuestionMark) {
    const GlyphCase &c = GetParam();
    // The braced list needs elements of one type, so each pair holds the set and a std::string
    // copy of the expected bytes.
    for (const auto &[set, expected] :
         {std::pair{CharacterSet::utf8, c.utf8}, std::pair{CharacterSet::iso8859_1, c.latin1},
          std::pair{CharacterSet::iso8859_15, c.latin9}}) {
        // The string starts non-empty so that a call replacing its contents instead of appending
        // fails: the euro in Latin-9 must give "x\xA4", not "\xA4".
        std::string out = "x";
        console::appendGlyph(out, c.glyph, set);
        // One test covers three sets, so the message adds the set's number to tell which one
        // failed.
        EXPECT_EQ(out, "x" + expected) << static_cast<int>(set);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, GlyphOutputTest,
    ::testing::Values(GlyphCase{"Ascii", U'A', "A", "A", "A"},
                      GlyphCase{"EAcute", U'\u00E9', "\xC3\xA9", "\xE9", "\xE9"},
                      GlyphCase{"NTilde", U'\u00F1', "\xC3\xB1", "\xF1", "\xF1"},
                      GlyphCase{"NoBreakSpace", U'\u00A0', "\xC2\xA0", "\xA0", "\xA0"},
                      // Latin-1 has the fractions where Latin-9 has the French ligatures.
                      GlyphCase{"OneHalf", U'\u00BD', "\xC2\xBD", "\xBD", "?"},
                      GlyphCase{"OneQuarter", U'\u00BC', "\xC2\xBC", "\xBC", "?"},
                      GlyphCase{"Euro", U'\u20AC', "\xE2\x82\xAC", "?", "\xA4"},
                      GlyphCase{"OeLigature", U'\u0153', "\xC5\x93", "?", "\xBD"},
                      GlyphCase{"BoxCorner", U'\u2554', "\xE2\x95\x94", "?", "?"},
                      GlyphCase{"Smiley", U'\u263A', "\xE2\x98\xBA", "?", "?"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ShellTextCase {
    const char *name;
    std::string utf8;
    std::string inUtf8, inLatin1, inLatin9;
};

void PrintTo(const ShellTextCase &c, std::ostream *out) {
    *out << c.name;
}

class ShellTextTest : public ::testing::TestWithParam<ShellTextCase> {};

// A line for the shell goes out in the screens' character set, and nothing in it controls the
// terminal: every control character, and every byte that is no UTF-8, becomes '?'.
TEST_P(ShellTextTest, IsInTheSetWithNoControlInIt) {
    const ShellTextCase &c = GetParam();
    EXPECT_EQ(console::textForTheShell(c.utf8, CharacterSet::utf8), c.inUtf8);
    EXPECT_EQ(console::textForTheShell(c.utf8, CharacterSet::iso8859_1), c.inLatin1);
    EXPECT_EQ(console::textForTheShell(c.utf8, CharacterSet::iso8859_15), c.inLatin9);
}

// Malformed input gives one '?' per byte, so the five bytes of Overlong become five marks, but a
// well-formed C1 character gives one for its two bytes. The box glyph also ends in byte 9B and
// must survive in UTF-8, so bytes can't be judged singly. Line feeds are the control characters
// that stay. Some literals are split because a hex escape takes in every hex digit after it:
// "\x9B2J" would read 9B2 as one value.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShellTextTest,
    ::testing::Values(
        ShellTextCase{"Ascii", "PROMPT $p$g", "PROMPT $p$g", "PROMPT $p$g", "PROMPT $p$g"},
        ShellTextCase{"LineEndsStay", "a\nb\n", "a\nb\n", "a\nb\n", "a\nb\n"},
        ShellTextCase{"C0AndDel", "a\x1b[2J\x07\t\r\x7f", "a?[2J????", "a?[2J????", "a?[2J????"},
        ShellTextCase{"C1AsCharacters",
                      "\xC2\x9B"
                      "2J\xC2\x9D",
                      "?2J?", "?2J?", "?2J?"},
        ShellTextCase{"BoxGlyphEndingIn9B",
                      "\xE2\x95\x9B"
                      "2J",
                      "\xE2\x95\x9B"
                      "2J",
                      "?2J", "?2J"},
        ShellTextCase{"SharpS", "Gro\xC3\x9F", "Gro\xC3\x9F", "Gro\xDF", "Gro\xDF"},
        ShellTextCase{"Euro", "\xE2\x82\xAC", "\xE2\x82\xAC", "?", "\xA4"},
        ShellTextCase{"NoUtf8",
                      "a\xFF\x9B"
                      "b",
                      "a??b", "a??b", "a??b"},
        ShellTextCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", "?????", "?????", "?????"},
        ShellTextCase{"CutShort", "x\xE2\x95", "x??", "x??", "x??"},
        ShellTextCase{"Surrogate", "\xED\xA0\x80", "???", "???", "???"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
