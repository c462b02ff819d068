#include "FileBytes.hpp"
#include "ProgramScreens.hpp"
#include "dosprompt/MenuCodes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The Windows program under Wine in a pseudo-terminal. Wine's console is no Windows console:
// what it passes on to the terminal differs from what Windows' console would show in these
// ways only, which the sessions allow for and nothing else:
// - it writes its own ESC[?25l and ESC[?25h around what it passes on, and ESC[K and cursor
//   moves of its own between the program's writes;
// - a line feed reaches the terminal as CR LF (the terminal's own output processing then makes
//   it CR CR LF), and it adds a line break after ESC[?1049h;
// - it sounds no bell: BEL, also the one ending an OSC, never reaches the terminal, so no
//   session counts bells;
// - its keyboard is the terminal's bytes read back as key events.
namespace {

using e2e::describeScreen;
using e2e::expectedScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalColour;
using e2e::TerminalSession;
namespace modifier = e2e::modifier;

// The terminal's palette rather than the PC's own colours, so that the screens are those of
// the Linux program on the same terminal.
SessionOptions inPaletteColours() {
    SessionOptions options;
    options.arguments = {"--colours", "terminal"};
    return options;
}

// The echo strip's rows as one text: each row holds whole parts.
std::string echoed(const ScreenSnapshot &shown) {
    std::string strip;
    for (int row = 15; row <= 22; ++row) {
        strip += shown.trimmed(row);
    }
    return strip;
}

TEST(WineSessionTest, StartScreenIsTheLinuxProgramsOne) {
    TerminalSession session(inPaletteColours());
    e2e::startAndWaitForStartScreen(session);
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("start-screen.txt"));
    EXPECT_TRUE(session.screen().alternateScreen);
}

TEST(WineSessionTest, TheScreenIsInThePcsOwnColoursByDefault) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    const ScreenSnapshot shown = session.screen();
    const TerminalColour pcRed{TerminalColour::Kind::rgb, 0, 0xAA, 0x00, 0x00};
    const TerminalColour pcLightGrey{TerminalColour::Kind::rgb, 0, 0xAA, 0xAA, 0xAA};
    const TerminalColour pcWhite{TerminalColour::Kind::rgb, 0, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(shown.cell(3, 6).background, pcRed) << describeScreen(shown);
    EXPECT_EQ(shown.cell(3, 6).foreground, pcWhite) << describeScreen(shown);
    EXPECT_EQ(shown.cell(25, 1).background, pcLightGrey) << describeScreen(shown);
}

// Every letter of the menu but the colour chooser's adds its part to the echo strip.
TEST(WineSessionTest, EveryMenuKeyEchoesItsPart) {
    TerminalSession session(inPaletteColours());
    e2e::startAndWaitForStartScreen(session);
    std::string expected;
    for (int entry = 0; entry + 1 < dosprompt::menuEntryCount; ++entry) {
        const std::string letter(1, static_cast<char>('a' + entry));
        expected +=
            std::string(dosprompt::menuCodes[static_cast<std::size_t>(entry)].description) + "+";
        session.typeText(letter);
        ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
            return echoed(shown) == expected;
        })) << "after "
            << letter << ":\n"
            << describeScreen(session.screen());
    }
}

TEST(WineSessionTest, BreakKeyEndsTheProgramWithItsStatus) {
    TerminalSession session(inPaletteColours());
    e2e::startAndWaitForStartScreen(session);
    session.typeText("c", modifier::ctrl);
    EXPECT_EQ(session.waitForExit(), 130);
    EXPECT_TRUE(session.screen().contains("*Break*")) << describeScreen(session.screen());
    EXPECT_FALSE(session.screen().alternateScreen);
    EXPECT_TRUE(session.screen().cursorVisible);
}

} // namespace
