/*
 * Checks the mapping between one-byte screen codes and Unicode glyphs in both directions, and the
 * writing of those glyphs as UTF-8. Hand-picked pairs pin exact glyphs, while a sweep over codes 1
 * to 255 checks that none repeats and that each converts back to itself. Code 0 is handled apart
 * because it shares the blank with code 32.
 */
#include "console/screen/Cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using console::appendUtf8;
using console::cp437Code;
using console::cp437Glyph;

struct GlyphCase {
    int code;
    char32_t glyph;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, CodeShowsItsGlyphAndTheGlyphTypesTheCode) {
    const GlyphCase &c = GetParam();
    EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(c.code)), c.glyph);
    EXPECT_EQ(cp437Code(c.glyph), c.code);
}

// Both ends of every block of the table, and the glyphs the program's screens rely on.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp437GlyphTest,
    ::testing::Values(
        GlyphCase{1, U'☺'}, GlyphCase{2, U'☻'}, GlyphCase{7, U'•'}, GlyphCase{13, U'♪'},
        GlyphCase{20, U'¶'}, GlyphCase{21, U'§'}, GlyphCase{31, U'▼'}, GlyphCase{33, U'!'},
        GlyphCase{65, U'A'}, GlyphCase{126, U'~'}, GlyphCase{127, U'⌂'}, GlyphCase{128, U'Ç'},
        GlyphCase{130, U'é'}, GlyphCase{143, U'Å'}, GlyphCase{144, U'É'}, GlyphCase{158, U'₧'},
        GlyphCase{159, U'ƒ'}, GlyphCase{160, U'á'}, GlyphCase{175, U'»'}, GlyphCase{176, U'░'},
        GlyphCase{179, U'│'}, GlyphCase{191, U'┐'}, GlyphCase{192, U'└'}, GlyphCase{193, U'┴'},
        GlyphCase{205, U'═'}, GlyphCase{207, U'╧'}, GlyphCase{208, U'╨'}, GlyphCase{219, U'█'},
        GlyphCase{223, U'▀'}, GlyphCase{224, U'α'}, GlyphCase{225, U'ß'}, GlyphCase{239, U'∩'},
        GlyphCase{240, U'≡'}, GlyphCase{254, U'■'}, GlyphCase{255, U'\u00A0'}),
    [](const ::testing::TestParamInfo<GlyphCase> &info) {
        // The code names the case, so a code may appear only once in the list: GoogleTest needs
        // unique names within an instantiation.
        return "Code" + std::to_string(info.param.code);
    });

TEST(Cp437Test, NulAndBlankBothShowABlankThatTypesTheBlank) {
    EXPECT_EQ(cp437Glyph(0), U' ');
    EXPECT_EQ(cp437Glyph(32), U' ');
    EXPECT_EQ(cp437Code(U' '), 32);
}

TEST(Cp437Test, EveryCodeButNulHasItsOwnGlyph) {
    std::set<char32_t> glyphs;
    // Code 0 is left out since its blank would make the insert at 32 fail. The counter is an int
    // because a std::uint8_t would wrap from 255 to 0 and never end the loop.
    for (int code = 1; code <= 255; ++code) {
        const char32_t glyph = cp437Glyph(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(glyphs.insert(glyph).second) << "code " << code << " repeats a glyph";
        EXPECT_EQ(cp437Code(glyph), code) << "code " << code;
        EXPECT_GE(glyph, U' ') << "code " << code << " would be drawn as a control character";
    }
}

TEST(Cp437Test, CharactersOutsideTheCodePageHaveNoCode) {
    // These are Unicode characters, not codes: code 1 shows U+263A, so U+0001 itself has no code.
    for (const char32_t glyph :
         {U'\u0001', U'\u001B', U'\u007F', U'\u0080', U'\u00C0', U'€', U'\u4E2D', U'\U0001F600'}) {
        EXPECT_EQ(cp437Code(glyph), std::nullopt) << static_cast<std::uint32_t>(glyph);
    }
}

// The glyphs of one, two and three bytes in UTF-8.
TEST(Cp437Test, GlyphsAreWrittenInUtf8) {
    // The leading star shows that appendUtf8 adds to the text and does not replace it.
    std::string written = "*";
    for (const std::uint8_t code : {0x01, 0x00, 0x7F, 0x82, 0xC1, 0xDB, 0xFF}) {
        appendUtf8(written, cp437Glyph(code));
    }
    EXPECT_EQ(written, "*☺ ⌂é┴█\u00A0");
}

} // namespace
