/*
 * Checks two ways to make bytes fit to show on a terminal. One reads DOS text and turns bytes from
 * 0x80 up into the glyphs of the code page; the other reads host text and leaves UTF-8 characters
 * whole. Both write control characters in caret form.
 */
#include "dosprompt/PrintableText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableTextTest, ControlCharactersInCaretFormCodePageAsGlyphs) {
    using namespace std::string_literals;
    // The caret form flips bit 0x40 of the byte: 0x1b becomes [ and 0x7f becomes ?.
    EXPECT_EQ(dosprompt::printable("a\x1b[1m\x07\x7f\t"s + '\0' + "\x1f"), "a^[[1m^G^?^I^@^_");
    EXPECT_EQ(dosprompt::printable("\xc9\xcd\xbb \x80\xff"), "\u2554\u2550\u2557 \u00c7\u00a0");
    EXPECT_EQ(dosprompt::printable("C:\\> $p"), "C:\\> $p");
}

struct HostTextCase {
    const char *name;
    std::string text;
    std::string shown;
};

void PrintTo(const HostTextCase &c, std::ostream *out) {
    *out << c.name;
}

class HostTextTest : public ::testing::TestWithParam<HostTextCase> {};

TEST_P(HostTextTest, ControlsShownEverythingElseAsItIs) {
    EXPECT_EQ(dosprompt::withControlsShown(GetParam().text), GetParam().shown);
}

// A C1 control is shown as M- and the caret form of the byte less 0x80, so 0x9b gives M-^[,
// whether it comes as one byte or as the UTF-8 pair c2 9b. Inside a longer character 0x9b stays.
// Some literals are split because a hex escape would otherwise swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostTextTest,
    ::testing::Values(
        HostTextCase{"C0", std::string("a\x1b[1m\x07\x7f\t") + '\0' + "\x1f", "a^[[1m^G^?^I^@^_"},
        HostTextCase{"C1Bytes",
                     "x\x9b"
                     "31m\x80\x9f\x90y",
                     "xM-^[31mM-^@M-^_M-^Py"},
        HostTextCase{"C1InUtf8",
                     "\xc2\x9b"
                     "2J\xc2\x80\xc2\x9f",
                     "M-^[2JM-^@M-^_"},
        HostTextCase{"Utf8KeptWhole", "gon\xc3\xa9 \xc5\x9b \xc2\xa0 \xe2\x94\x9b \xf0\x9f\x98\x80",
                     "gon\xc3\xa9 \xc5\x9b \xc2\xa0 \xe2\x94\x9b \xf0\x9f\x98\x80"},
        HostTextCase{"OtherBytesAsTheyAre", "\xa0\xff\xc3", "\xa0\xff\xc3"},
        HostTextCase{"ACutSequenceThenAC1Byte", "\xe2\x94\x9b" + std::string("\xe2\x9b"),
                     "\xe2\x94\x9b\xe2M-^["}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
