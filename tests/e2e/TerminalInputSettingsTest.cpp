#include "FileBytes.hpp"
#include "ProgramScreens.hpp"
#include "TerminalSession.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;

struct TypedLine {
    const char *name;
    const char *term;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string typed; // the bytes of the text entry, as the terminal sends them
    std::string line;  // the prompt saved, as code page bytes
};

void PrintTo(const TypedLine &c, std::ostream *out) {
    *out << c.name;
}

class TerminalInputSettingsTest : public ::testing::TestWithParam<TypedLine> {};

// A line typed into the text entry and ended with the terminal's own Enter, saved to T.BAT.
TEST_P(TerminalInputSettingsTest, TheLineIsTakenAsTheTerminalSendsIt) {
    SessionOptions options;
    options.term = GetParam().term;
    options.environment = GetParam().environment;
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);
    e2e::openTextEntry(session);
    session.sendBytes(GetParam().typed);
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(1) != "Enter text:" && !shown.cursorVisible;
    })) << e2e::describeScreen(session.screen());
    session.typeText("xp");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "));
    session.typeText("T.BAT\r");
    ASSERT_TRUE(session.waitForText(12, 32, "Your filename was"))
        << e2e::describeScreen(session.screen());
    session.typeText(" ");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(testing_support::fileBytes(session.directory() / "T.BAT"),
              testing_support::savedPrompt("PROMPT " + GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalInputSettingsTest,
    ::testing::Values(
        // alacritty's keypad Enter is a line feed, in application mode too.
        TypedLine{"AlacrittyKeypadEnter", "alacritty", {}, "ok\n", "ok"},
        TypedLine{"AlacrittyEnter", "alacritty", {}, "ok\r", "ok"},
        // Elsewhere a line feed is Ctrl-Enter, which the line refuses.
        TypedLine{"XtermLineFeedRefused", "xterm-256color", {}, "ok\nZ\r", "okZ"},
        // Outside UTF-8 a character is one byte: e-acute is E9, which is 82 in the code page;
        // BD is one half (AB) in Latin-1, but oe, which the code page lacks, in Latin-9.
        TypedLine{"Latin1", "xterm-256color", {{"LANG", "C"}}, "caf\xE9\xBD\r", "caf\x82\xAB"},
        TypedLine{"Latin9",
                  "xterm-256color",
                  {{"LANG", "fr_FR.ISO-8859-15"}},
                  "caf\xE9\xBD\r",
                  "caf\x82"},
        TypedLine{"Utf8", "xterm-256color", {}, "caf\xC3\xA9\r", "caf\x82"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
