/*
 * Previews a prompt file holding code page 437 characters under several LANG settings and checks
 * the raw bytes the program sends to the terminal. Each case names the bytes expected for its
 * locale, and the test also makes sure that no other encoding of the same glyphs appears.
 */
#include "FileBytes.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

struct LocaleCase {
    const char *name;
    const char *lang;
    // How the prompt's code page glyphs, e-acute and a box corner, then '>', come out.
    std::string glyphs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LocaleCase.
void PrintTo(const LocaleCase &c, std::ostream *out) {
    *out << "LANG=" << c.lang;
}

class LocaleCharacterSetTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleCharacterSetTest, GlyphsGoOutInTheLocalesCharacterSet) {
    SessionOptions options;
    options.arguments = {"--preview", "PROMPT.BAT"};
    options.environment = {{"LANG", GetParam().lang}};
    TerminalSession session(options);
    // Code page 437: 82 is e-acute, C9 the double top left corner.
    testing_support::writeFile(session.directory() / "PROMPT.BAT", "PROMPT \x82\xC9$g\r\n");
    // The file is written first because the program is given its name as an argument.
    session.startProgram();
    ASSERT_TRUE(session.waitUntil([&] {
        return session.output().find(GetParam().glyphs) != std::string::npos;
    })) << session.output();
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
    // Only forms missing from the expected glyphs are checked: the UTF-8 case looks for a lone E9,
    // the other two for both UTF-8 sequences.
    for (const std::string other : {"\xC3\xA9", "\xE2\x95\x94", "\xE9"}) {
        if (GetParam().glyphs.find(other) == std::string::npos) {
            EXPECT_EQ(session.output().find(other), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleCharacterSetTest,
                         ::testing::Values(LocaleCase{"Utf8", "C.UTF-8", "\xC3\xA9\xE2\x95\x94>"},
                                           LocaleCase{"CLocale", "C", "\xE9?>"},
                                           LocaleCase{"Latin9", "fr_FR.ISO-8859-15", "\xE9?>"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
