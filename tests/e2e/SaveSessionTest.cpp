#include "FileBytes.hpp"
#include "FolderNames.hpp"
#include "ProgramScreens.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using e2e::describeScreen;
using e2e::expectedScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::fileBytes;
using testing_support::namesIn;
using testing_support::writeFile;

constexpr std::string_view namePrompt = "Enter file name -> ";

// Waits for a screen and for the program to go quiet after drawing it.
bool awaitScreen(TerminalSession &session,
                 const std::function<bool(const ScreenSnapshot &)> &shown) {
    const bool found = session.waitFor(shown);
    session.settle();
    return found;
}

// The closing screen, down to its last row.
bool wholeClosingScreenShown(const ScreenSnapshot &shown) {
    return e2e::closingScreenShown(shown) && shown.text(25, 1, 16) == "prompt-designer ";
}

TEST(SaveSessionTest, NewFileSessionWritesTheNamedFileAndShowsEveryScreenOnTheWay) {
    SessionOptions options;
    options.shownBefore = "$ ls\r\n$ prompt-designer\r\n";
    TerminalSession session(options);
    const ScreenSnapshot before = session.screen();
    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(e2e::chooseTAndOAndSave(session)) << describeScreen(session.screen());
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-save-question.txt"));

    session.typeText("P");
    ASSERT_TRUE(awaitScreen(session, [](const ScreenSnapshot &shown) {
        return shown.text(25, 1, 19) == namePrompt && shown.cursorVisible;
    })) << describeScreen(session.screen());
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-file-name-prompt.txt"));

    // Lower case, to be found on disk under its DOS name in upper case.
    session.typeText("test.bat");
    ASSERT_TRUE(session.waitFor([](const ScreenSnapshot &shown) {
        return shown.text(25, 1, 27) == "Enter file name -> test.bat" && shown.cursorColumn == 28;
    })) << describeScreen(session.screen());
    EXPECT_TRUE(namesIn(session.directory()).empty());

    session.pressKey(Key::enter);
    ASSERT_TRUE(awaitScreen(session, wholeClosingScreenShown)) << describeScreen(session.screen());
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-closing-new-file.txt"));
    EXPECT_TRUE(session.running());

    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    // The screen as found, and where the file went on the row the shell's cursor was on.
    const ScreenSnapshot after = session.screen();
    const int noticeRow = before.cursorRow;
    EXPECT_EQ(after.trimmed(noticeRow),
              "prompt-designer: saved to " +
                  std::filesystem::canonical(session.directory() / "TEST.BAT").string());
    for (int row = 1; row <= after.rows; ++row) {
        if (row != noticeRow) {
            EXPECT_EQ(after.text(row), before.text(row)) << row;
        }
    }
    EXPECT_EQ(after.cursorRow, noticeRow + 1);
    EXPECT_EQ(after.cursorColumn, 1);
    EXPECT_EQ(session.bells(), 0);

    EXPECT_EQ(namesIn(session.directory()), std::vector<std::string>{"TEST.BAT"});
    // "PROMPT $p$g", the end-of-file byte and zeros up to the end of the 128-byte record.
    EXPECT_EQ(fileBytes(session.directory() / "TEST.BAT"),
              std::string("PROMPT $p$g\x1A") + std::string(116, '\0'));
}

TEST(SaveSessionTest, AppendSessionAddsThePromptAfterTheLastLineOfAnExistingAutoexec) {
    TerminalSession session;
    // One 8-character line with its line end, then the end-of-file byte. The lower-case name
    // is the one the program must find for \AUTOEXEC.BAT.
    const std::filesystem::path autoexec = session.directory() / "autoexec.bat";
    writeFile(autoexec, "ECHO OFF\r\n\x1A");
    ASSERT_EQ(std::filesystem::file_size(autoexec), 11u);

    e2e::startAndWaitForStartScreen(session);
    ASSERT_TRUE(e2e::chooseTAndOAndSave(session)) << describeScreen(session.screen());
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-save-question.txt"));

    session.pressKey(Key::enter);
    ASSERT_TRUE(awaitScreen(session, wholeClosingScreenShown)) << describeScreen(session.screen());
    EXPECT_EQ(describeScreen(session.screen()), expectedScreen("session-closing-autoexec.txt"));

    session.pressKey(Key::enter);
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(e2e::sameModes(session.modesNow(), session.modesBefore()));
    EXPECT_FALSE(session.screen().alternateScreen);

    EXPECT_EQ(namesIn(session.directory()), std::vector<std::string>{"autoexec.bat"});
    // The old line, three blanks as a line of their own, the PROMPT line where the old 1A
    // stood, a new 1A and zeros up to 128 bytes.
    EXPECT_EQ(fileBytes(autoexec),
              std::string("ECHO OFF\r\n   \r\nPROMPT $p$g\x1A") + std::string(101, '\0'));
}

} // namespace

namespace {

// The drive is the folder opened when the program started: renamed and replaced by a link to
// another folder while the designer runs, it still gets the file, and the line for the shell
// names the path it was opened at.
TEST(SaveSessionTest, ADriveSwappedForALinkWhileTheDesignerRunsStillGetsTheFile) {
    const testing_support::TemporaryDirectory parent;
    const std::filesystem::path drive = parent.path() / "w";
    const std::filesystem::path outside = parent.path() / "outside";
    std::filesystem::create_directory(drive);
    std::filesystem::create_directory(outside);
    SessionOptions options;
    options.arguments = {"--drive", drive.string()};
    TerminalSession session(options);
    e2e::startAndWaitForStartScreen(session);

    std::filesystem::rename(drive, parent.path() / "w.old");
    std::filesystem::create_directory_symlink(outside, drive);
    ASSERT_TRUE(e2e::chooseTAndOAndSave(session)) << describeScreen(session.screen());
    session.typeText("P");
    ASSERT_TRUE(session.waitForText(25, 1, std::string(namePrompt)))
        << describeScreen(session.screen());
    session.typeText("TEST.BAT");
    session.pressKey(Key::enter);
    ASSERT_TRUE(awaitScreen(session, wholeClosingScreenShown)) << describeScreen(session.screen());
    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);

    EXPECT_EQ(namesIn(outside), std::vector<std::string>{});
    EXPECT_EQ(fileBytes(parent.path() / "w.old" / "TEST.BAT"),
              std::string("PROMPT $p$g\x1A") + std::string(116, '\0'));
    const std::string savedTo =
        "prompt-designer: saved to " +
        (std::filesystem::canonical(parent.path()) / "w" / "TEST.BAT").string();
    bool said = false;
    const ScreenSnapshot after = session.screen();
    for (int row = 1; row <= after.rows; ++row) {
        said = said || after.trimmed(row) == savedTo;
    }
    EXPECT_TRUE(said) << "no line \"" << savedTo << "\" in\n" << describeScreen(after);
}

} // namespace
