#include "dosprompt/PrintableText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableTextTest, ControlCharactersInCaretFormCodePageAsGlyphs) {
    using namespace std::string_literals;
    EXPECT_EQ(dosprompt::printable("a\x1b[1m\x07\x7f\t"s + '\0' + "\x1f"), "a^[[1m^G^?^I^@^_");
    EXPECT_EQ(dosprompt::printable("\xc9\xcd\xbb \x80\xff"), "\u2554\u2550\u2557 \u00c7\u00a0");
    EXPECT_EQ(dosprompt::printable("C:\\> $p"), "C:\\> $p");
}

} // namespace
