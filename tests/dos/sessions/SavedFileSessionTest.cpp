// Designer sessions whose saved files the DOS tests then run in DOSBox-X. Each session's
// drive (its working directory) is copied to a folder of the session's name under
// $DOS_SAVED_FILES when that is set.
#include "FileBytes.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using e2e::describeScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::TerminalSession;
using testing_support::fileBytes;

void keepDriveForDos(const TerminalSession &session, const std::string &name) {
    const char *root = std::getenv("DOS_SAVED_FILES");
    if (root == nullptr) {
        return;
    }
    const std::filesystem::path target = std::filesystem::path(root) / name;
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    std::filesystem::copy(session.directory(), target);
}

// The menu entry's letter typed, and its description echoed at the end of row 15.
void choose(TerminalSession &session, const std::string &letter, std::string &echo,
            const std::string &description) {
    session.typeText(letter);
    echo += description + "+";
    ASSERT_TRUE(session.waitForText(15, 1, echo)) << describeScreen(session.screen());
}

void chooseColours(TerminalSession &session, const std::string &keys, std::string &echo) {
    session.typeText("v");
    ASSERT_TRUE(session.waitForText(10, 49, "R -- White  background"))
        << describeScreen(session.screen());
    session.typeText(keys);
    ASSERT_TRUE(session.waitForText(13, 32, "(Hit any key)")) << describeScreen(session.screen());
    session.typeText(" ");
    echo += "Change colors+";
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return shown.trimmed(15) == echo && shown.text(13, 32, 13) != "(Hit any key)";
    })) << describeScreen(session.screen());
}

void awaitSaveQuestion(TerminalSession &session) {
    session.typeText("x");
    ASSERT_TRUE(session.waitForText(24, 1, "any other key to add this to your AUTOEXEC.BAT file"))
        << describeScreen(session.screen());
    session.settle();
}

void awaitClosingScreenAndEnd(TerminalSession &session) {
    ASSERT_TRUE(session.waitForText(12, 32, "Your filename was"))
        << describeScreen(session.screen());
    session.settle();
    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST(SavedFileSessionTest, NewPromptFileInWhiteOnBlue) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    std::string echo;
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "ho", echo));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", echo, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", echo, "Print >"));
    ASSERT_NO_FATAL_FAILURE(awaitSaveQuestion(session));
    session.typeText("p");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "))
        << describeScreen(session.screen());
    session.typeText("blue.bat");
    session.pressKey(Key::enter);
    ASSERT_NO_FATAL_FAILURE(awaitClosingScreenAndEnd(session));

    const std::string saved = "PROMPT $e[37;44m$p$g\x1A";
    EXPECT_EQ(fileBytes(session.directory() / "BLUE.BAT"),
              saved + std::string(128 - saved.size(), '\0'));
    keepDriveForDos(session, "new-file");
}

TEST(SavedFileSessionTest, TwoLinePromptAppendedToAutoexecWhoseLastLineHasNoLineEnd) {
    TerminalSession session;
    const std::string before = "@ECHO OFF\r\nSET TEMP=C:\\";
    std::ofstream(session.directory() / "AUTOEXEC.BAT", std::ios::binary) << before;

    e2e::startAndWaitForStartScreen(session);
    std::string echo;
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "dl", echo));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", echo, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "u", echo, "CR+LF (carriage return)"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "n", echo, "Print default drive"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", echo, "Print >"));
    ASSERT_NO_FATAL_FAILURE(awaitSaveQuestion(session));
    session.pressKey(Key::enter);
    ASSERT_NO_FATAL_FAILURE(awaitClosingScreenAndEnd(session));

    // The old last line gets the three blanks and its line end; the PROMPT line follows.
    const std::string saved = before + "   \r\nPROMPT $e[33;41m$p$_$n$g\x1A";
    EXPECT_EQ(fileBytes(session.directory() / "AUTOEXEC.BAT"),
              saved + std::string(128 - saved.size(), '\0'));
    keepDriveForDos(session, "append-to-autoexec");
}

} // namespace
