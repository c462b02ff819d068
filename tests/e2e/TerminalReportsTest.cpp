// What a terminal reports when another program left it asking (a window title, a colour, a
// mouse click) and what a user pastes reach the designer as the bytes a terminal sends: none
// of it may choose an entry, end a line or save.
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using e2e::TerminalSession;

class TerminalReportsTest : public ::testing::Test {
protected:
    void SetUp() override { e2e::startAndWaitForStartScreen(session); }

    TerminalSession session;
};

struct Report {
    const char *name;
    std::string bytes;
    // A string never ended goes on until no byte has come for the Esc wait.
    bool pauseAfter = false;
};

class ReportAtTheMenu : public TerminalReportsTest, public ::testing::WithParamInterface<Report> {};

TEST_P(ReportAtTheMenu, AddsNothing) {
    session.sendBytes(GetParam().bytes);
    if (GetParam().pauseAfter) {
        session.settle();
    }
    session.typeText("t");
    ASSERT_TRUE(session.waitForText(15, 1, "Print path+"));
    session.settle();
    EXPECT_EQ(session.screen().trimmed(15), "Print path+");
    EXPECT_EQ(session.screen().trimmed(16), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportAtTheMenu,
    ::testing::Values(Report{"WindowTitle", "\x1B]2;Saved and closed\x07"},
                      Report{"ColourReply", "\x1B]11;rgb:0000/0000/aaaa\x1B\\"},
                      Report{"StatusReply", "\x1BP1$r0;1m\x1B\\"},
                      Report{"ApplicationCommand", "\x1B_Gi=31;OK\x1B\\"},
                      Report{"ClickAtColumn56", "\x1B[M XB\x1B[M#XB"},
                      Report{"TitleNeverEnded", "\x1B]0;" + std::string(5000, 'a'), true}),
    [](const ::testing::TestParamInfo<Report> &info) { return info.param.name; });

// Where any key would do, a report is no key: the save question waits on for the user's own.
TEST_F(TerminalReportsTest, ReportsAtTheSaveQuestionAreNoAnswer) {
    session.typeText("tx");
    ASSERT_TRUE(session.waitForText(24, 1, "any other key to add this"));
    // An X10 click, an SGR click, focus in, a colour reply, the start of a bracketed paste.
    session.sendBytes("\x1B[M XB\x1B[<0;5;5M\x1B[I\x1B]11;rgb:0000/0000/0000\x07\x1B[200~");
    session.settle();
    EXPECT_TRUE(session.waitForText(24, 1, "any other key to add this"));
    EXPECT_FALSE(std::filesystem::exists(session.directory() / "AUTOEXEC.BAT"));
    session.typeText("p");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "));
}

TEST_F(TerminalReportsTest, ClickWhileTypingTextNeitherEndsNorChangesTheLine) {
    e2e::openTextEntry(session);
    session.typeText("go");
    session.sendBytes("\x1B[M XB\x1B[M#XB\x1B]2;title\x07");
    session.typeText("on\r");
    ASSERT_TRUE(session.waitForText(15, 1, "\"goon\"+"));
}

// A pasted glyph of a control code is its character, never the editing key of its code; only
// those that would break the saved line are refused.
TEST_F(TerminalReportsTest, PastedGlyphsOfControlCodesAreTypedAsCharactersInText) {
    e2e::openTextEntry(session);
    // ♪ is the glyph of Enter's code (a carriage return), ← of Esc's, ◘ of Backspace's, → of
    // the end-of-file byte.
    session.typeText("go♪←◘§¶on→!\r");
    ASSERT_TRUE(session.waitForText(15, 1, "\"go←◘§¶on!\"+"));
    EXPECT_GE(session.bells(), 1);
}

} // namespace
