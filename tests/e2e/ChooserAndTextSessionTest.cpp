#include "FileBytes.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using e2e::describeScreen;
using e2e::expectedScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::TerminalSession;
using testing_support::fileBytes;

// Prompt metacharacters and double quotes, all of which must reach the file untouched.
constexpr std::string_view typedText = R"(say "$p$g" $$)";

TEST(ChooserAndTextSessionTest, ColourAndTextPartsReachAutoexecExactlyAsChosenAndTyped) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    const ScreenSnapshot startScreen = session.screen();

    session.typeText("v");
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(1) == std::string(22, ' ') + "Enter a foreground & background color" &&
               shown.text(10, 49, 22) == "R -- White  background";
    })) << describeScreen(session.screen());
    // The background first: the part still names the foreground first.
    session.typeText("o");
    ASSERT_TRUE(session.waitForText(12, 49, " Background = Blue  "));
    session.typeText("h");
    ASSERT_TRUE(session.waitForText(13, 32, "(Hit any key)")) << describeScreen(session.screen());
    session.settle();
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-colour-chooser.txt"));

    // The acknowledgement is consumed: the arrow key neither beeps nor reaches the menu.
    session.pressKey(Key::up);
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return shown.text(12) == startScreen.text(12) && shown.text(13) == startScreen.text(13);
    })) << describeScreen(session.screen());
    session.settle();
    {
        const ScreenSnapshot shown = session.screen();
        EXPECT_EQ(shown.trimmed(15), "Change colors+");
        EXPECT_EQ(e2e::cellDifference(shown, startScreen, {15}), "");
    }

    e2e::openTextEntry(session);
    session.typeText(typedText);
    ASSERT_TRUE(session.waitForText(1, 1, std::string("Enter text: ") + std::string(typedText)));
    session.pressKey(Key::enter);
    const std::string echo = "Change colors+\"" + std::string(typedText) + "\"+";
    ASSERT_TRUE(session.waitForText(15, 1, echo)) << describeScreen(session.screen());
    session.settle();
    {
        const ScreenSnapshot shown = session.screen();
        EXPECT_EQ(shown.trimmed(15), echo);
        EXPECT_FALSE(shown.cursorVisible);
        // Row 1 holds the instruction line again, row 2 stays blank, the menu is untouched.
        EXPECT_EQ(e2e::cellDifference(shown, startScreen, {15}), "");
    }

    // Esc is "any other key": the prompt goes to \AUTOEXEC.BAT, which is missing.
    session.typeText("x");
    ASSERT_TRUE(session.waitForText(24, 1, e2e::saveQuestionSecondLine))
        << describeScreen(session.screen());
    session.pressKey(Key::escape);
    ASSERT_TRUE(session.waitForText(12, 32, "Your filename was"))
        << describeScreen(session.screen());
    session.typeText("z");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(session.bells(), 0);

    // Three blanks and a line end, then PROMPT, the colour part and the text as typed, 1A and
    // zeros up to 128 bytes.
    EXPECT_EQ(fileBytes(session.directory() / "AUTOEXEC.BAT"),
              std::string("   \r\nPROMPT $e[37;44m") + std::string(typedText) + "\x1A" +
                  std::string(93, '\0'));
}

} // namespace
