#include "FileBytes.hpp"
#include "FolderNames.hpp"
#include "ProgramScreens.hpp"
#include "TemporaryDirectory.hpp"
#include "dosprompt/MenuCodes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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
using testing_support::namesIn;
using testing_support::writeFile;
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

TEST(WineSessionTest, ColourChooserShowsItsScreenAndAddsTheColours) {
    TerminalSession session(inPaletteColours());
    e2e::startAndWaitForStartScreen(session);
    session.typeText("v");
    ASSERT_TRUE(session.waitForText(10, 49, "R -- White  background"))
        << describeScreen(session.screen());
    session.typeText("o");
    ASSERT_TRUE(session.waitForText(12, 49, " Background = Blue  "));
    session.typeText("h");
    ASSERT_TRUE(session.waitForText(13, 32, "(Hit any key)")) << describeScreen(session.screen());
    session.settle();
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-colour-chooser.txt"));
    session.pressKey(Key::up);
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return echoed(shown) == "Change colors+";
    })) << describeScreen(session.screen());
}

// The line editor's keys as the console reports them: the cursor keys, Ins, Del, End,
// Backspace and Esc.
TEST(WineSessionTest, LineEditorTakesItsKeys) {
    TerminalSession session(inPaletteColours());
    e2e::startAndWaitForStartScreen(session);
    session.typeText("w");
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(1) == "Enter text:" && shown.cursorVisible && shown.cursorRow == 1 &&
               shown.cursorColumn == 13;
    })) << describeScreen(session.screen());
    const auto typedSoFar = [&](const std::string &text, int cursorColumn) {
        // The row's blanks after the prompt are trimmed with the rest.
        const std::string row = text.empty() ? "Enter text:" : "Enter text: " + text;
        return session.waitFor([&](const ScreenSnapshot &shown) {
            return shown.trimmed(1) == row && shown.cursorColumn == cursorColumn;
        });
    };
    session.typeText("abcd");
    ASSERT_TRUE(typedSoFar("abcd", 17)) << describeScreen(session.screen());
    // The cursor's shape says the mode, as the PC's does: an underline to overwrite, a block
    // to insert.
    EXPECT_EQ(session.screen().cursorShape, e2e::CursorShape::underline);
    session.pressKey(Key::left);
    session.pressKey(Key::left);
    session.pressKey(Key::insert);
    session.typeText("XY");
    ASSERT_TRUE(typedSoFar("abXYcd", 17)) << describeScreen(session.screen());
    EXPECT_EQ(session.screen().cursorShape, e2e::CursorShape::block);
    session.pressKey(Key::del);
    ASSERT_TRUE(typedSoFar("abXYd", 17)) << describeScreen(session.screen());
    session.pressKey(Key::end);
    session.typeText("Z");
    ASSERT_TRUE(typedSoFar("abXYdZ", 19)) << describeScreen(session.screen());
    session.pressKey(Key::backspace);
    ASSERT_TRUE(typedSoFar("abXYd", 18)) << describeScreen(session.screen());
    session.pressKey(Key::right);
    session.pressKey(Key::left);
    session.pressKey(Key::left);
    session.typeText("Q");
    ASSERT_TRUE(typedSoFar("abXQd", 17)) << describeScreen(session.screen());
    session.pressKey(Key::escape);
    ASSERT_TRUE(typedSoFar("", 13)) << describeScreen(session.screen());
    session.typeText("hi");
    session.pressKey(Key::enter);
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return echoed(shown) == "\"hi\"+";
    })) << describeScreen(session.screen());
}

constexpr std::string_view enlargeNotice =
    "Please enlarge the window to 80 by 25 or press Ctrl-C to quit";

// Wine's console takes the terminal's size once, when it starts: a resize of the terminal
// later never reaches the program, so the sessions see the small window only at the start
// (the Windows unit tests resize a console of their own).
TEST(WineSessionTest, ASmallWindowAsksToBeEnlarged) {
    SessionOptions options = inPaletteColours();
    options.rows = 24;
    TerminalSession session(options);
    session.startProgram();
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.trimmed(1) == enlargeNotice;
    })) << describeScreen(session.screen());
    EXPECT_FALSE(session.screen().cursorVisible);
}

TEST(WineSessionTest, BreakKeyInASmallWindowEndsTheProgram) {
    SessionOptions options = inPaletteColours();
    options.columns = 60;
    TerminalSession session(options);
    session.startProgram();
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.contains("Please enlarge the window");
    })) << describeScreen(session.screen());
    session.typeText("c", modifier::ctrl);
    EXPECT_EQ(session.waitForExit(), 130);
    EXPECT_FALSE(session.screen().alternateScreen);
}

// The drive is the folder the program starts in; the new file's name is found case-blind and
// written through a file of its own that leaves nothing behind.
TEST(WineSessionTest, ANewFileIsSavedByteForByte) {
    TerminalSession session(inPaletteColours());
    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(e2e::chooseTAndOAndSave(session)) << describeScreen(session.screen());
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-save-question.txt"));
    session.typeText("P");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "));
    session.typeText("test.bat");
    session.pressKey(Key::enter);
    ASSERT_TRUE(session.waitFor(e2e::closingScreenShown)) << describeScreen(session.screen());
    session.settle();
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-closing-new-file.txt"));
    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_FALSE(session.screen().alternateScreen);
    EXPECT_EQ(namesIn(session.directory()), std::vector<std::string>{"TEST.BAT"});
    // The shell is told where the file went as Windows writes a path.
    EXPECT_TRUE(session.screen().contains("\\TEST.BAT")) << describeScreen(session.screen());
    EXPECT_FALSE(session.screen().contains("/TEST.BAT")) << describeScreen(session.screen());
    EXPECT_EQ(testing_support::fileBytes(session.directory() / "TEST.BAT"),
              std::string("PROMPT $p$g\x1A") + std::string(116, '\0'));
}

TEST(WineSessionTest, AnAppendGoesAfterTheLastLineOfAutoexec) {
    TerminalSession session(inPaletteColours());
    const std::filesystem::path autoexec = session.directory() / "autoexec.bat";
    writeFile(autoexec, "ECHO OFF\r\n\x1A");
    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(e2e::chooseTAndOAndSave(session)) << describeScreen(session.screen());
    session.pressKey(Key::enter);
    ASSERT_TRUE(session.waitFor(e2e::closingScreenShown)) << describeScreen(session.screen());
    session.settle();
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-closing-autoexec.txt"));
    session.pressKey(Key::enter);
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(namesIn(session.directory()), std::vector<std::string>{"autoexec.bat"});
    EXPECT_EQ(testing_support::fileBytes(autoexec),
              std::string("ECHO OFF\r\n   \r\nPROMPT $p$g\x1A") + std::string(101, '\0'));
}

TEST(WineSessionTest, ExplainDescribesThePromptOfAutoexec) {
    SessionOptions options;
    options.arguments = {"--explain"};
    TerminalSession session(options);
    writeFile(session.directory() / "AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $p$g\r\n");
    session.startProgram();
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(session.screen().contains("$p  Print path")) << describeScreen(session.screen());
    EXPECT_TRUE(session.screen().contains("$g  Print >")) << describeScreen(session.screen());
}

TEST(WineSessionTest, PreviewShowsThePromptUntilAKey) {
    SessionOptions options = inPaletteColours();
    options.arguments.push_back("--preview");
    TerminalSession session(options);
    writeFile(session.directory() / "AUTOEXEC.BAT", "PROMPT $n$g\r\n");
    session.startProgram();
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) { return shown.contains("C>"); }))
        << describeScreen(session.screen());
    session.typeText("x");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_FALSE(session.screen().alternateScreen);
}

// The line goes into the [autoexec] section of a DOSBox-X configuration given by a path with a
// folder in it.
TEST(WineSessionTest, TheLineGoesIntoTheConfigurationsAutoexec) {
    SessionOptions options = inPaletteColours();
    options.arguments.insert(options.arguments.end(), {"--conf", "config/dosbox-x.conf"});
    TerminalSession session(options);
    std::filesystem::create_directory(session.directory() / "config");
    const std::filesystem::path configuration = session.directory() / "config" / "dosbox-x.conf";
    writeFile(configuration, "[sdl]\nfullscreen=false\n\n[autoexec]\nmount c ~/dos\nc:\nexit\n");
    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(e2e::chooseTAndOAndSave(session)) << describeScreen(session.screen());
    session.pressKey(Key::enter);
    ASSERT_TRUE(session.waitForText(16, 35, "[autoexec] of dosbox-x.conf"))
        << describeScreen(session.screen());
    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(testing_support::fileBytes(configuration),
              "[sdl]\nfullscreen=false\n\n[autoexec]\nmount c ~/dos\nc:\nPROMPT $p$g\nexit\n");
    EXPECT_EQ(namesIn(session.directory() / "config"), std::vector<std::string>{"dosbox-x.conf"});
}

// The Windows console's own tests (its modes given back, its key events, a window resized by
// the console's calls) need a console, which Wine gives a program in a terminal.
TEST(WineSessionTest, TheConsolesOwnTestsPassInATerminal) {
    testing_support::TemporaryDirectory directory("wine-console");
    pty::ProgramInTerminal program(25, 80);
    pty::ChildCommand command;
    command.arguments = {WINE_EXECUTABLE, WINDOWS_UNIT_TESTS, "--gtest_filter=WindowsConsoleTest.*",
                         "--gtest_brief=1"};
    command.directory = directory.path();
    command.environment = {{"WINEPREFIX", WINE_PREFIX},
                           {"WINEDEBUG", "-all"},
                           {"LC_ALL", "C.UTF-8"},
                           {"PROMPT_DESIGNER_CONSOLE_TESTS", "1"}};
    program.start(command);
    const auto status = program.waitForExit(pty::Clock::now() + std::chrono::seconds(30));
    EXPECT_EQ(status, 0) << program.output();
}

} // namespace
