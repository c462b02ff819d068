// Designer sessions whose saved files the DOS tests then run in DOSBox-X. Each session's
// drive (its working directory) is copied to a folder of the session's name under
// $DOS_SAVED_FILES when that is set.
#include "DosScreenFile.hpp"
#include "FileBytes.hpp"
#include "ProgramScreens.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using e2e::describeScreen;
using e2e::Key;
using e2e::ScreenSnapshot;
using e2e::SessionOptions;
using e2e::TerminalSession;
using testing_support::fileBytes;
using testing_support::savedPrompt;
using testing_support::writeFile;

// Length of one file record in bytes. The session with old bytes sizes its AUTOEXEC.BAT by it, to
// fill exactly two records.
constexpr std::size_t recordSize = 128;

// Does nothing unless the variable is set. The sessions call it after comparing the bytes with an
// EXPECT, so a drive is kept even when they differ; an ASSERT that fails earlier leaves no copy.
// Each session needs its own name, since a folder of the same name is replaced.
void keepDriveForDos(const TerminalSession &session, const std::string &name) {
    const char *root = std::getenv("DOS_SAVED_FILES");
    if (root == nullptr) {
        return;
    }
    const std::filesystem::path target = std::filesystem::path(root) / name;
    // Files of an earlier run would otherwise stay beside the new ones, and copying onto a file
    // that exists throws.
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    // Without the recursive option only the files directly in the drive's directory are copied,
    // not what its subdirectories hold.
    std::filesystem::copy(session.directory(), target);
}

// What rows 15 to 24 must show after the echoes so far: each echo after the one before it,
// on the next row when it does not fit in the rest of its row, and the strip blanked when
// an echo would need row 25.
class EchoStrip {
public:
    // An echo is never split between rows, so it must be no longer than a row: a longer one would
    // be recorded past column 80.
    void add(const std::string &echo) {
        // The sum is the column just after the echo, so 81 still fits: at column 61 an echo of 20
        // characters stays, one of 21 moves down.
        if (column_ + echo.size() > lastColumn + 1) {
            ++row_;
            column_ = 1;
        }
        // Checked after the move down, so column_ is already 1 and the echo that found no room
        // becomes the first on row 15.
        if (row_ > lastRow) {
            rows_.fill("");
            row_ = firstRow;
        }
        rows_[row_ - firstRow] += echo;
        column_ += echo.size();
    }

    // All ten rows are compared, also those with nothing expected, so text left over from before a
    // blanking counts as a mismatch.
    bool shownIn(const ScreenSnapshot &shown) const {
        for (int row = firstRow; row <= lastRow; ++row) {
            if (shown.trimmed(row) != rows_[row - firstRow]) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr int firstRow = 15;
    static constexpr int lastRow = 24;
    static constexpr std::size_t lastColumn = 80;

    std::array<std::string, lastRow - firstRow + 1> rows_;
    int row_ = firstRow;
    // Column where the next echo would start, counted from 1; 81 once a row is full.
    std::size_t column_ = 1;
};

// The menu entry's letter typed, and its description echoed on the strip.
void choose(TerminalSession &session, const std::string &letter, EchoStrip &strip,
            const std::string &description) {
    // The strip must already hold every earlier echo of the session, since it is compared whole.
    // Waiting for the echo keeps the next key from being typed before this one has been handled. A
    // failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test as well.
    session.typeText(letter);
    strip.add(description + "+");
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) { return strip.shownIn(shown); }))
        << describeScreen(session.screen());
}

// The keys are the foreground's letter, then the background's: "ho" becomes $e[37;44m and "dl"
// becomes $e[33;41m.
void chooseColours(TerminalSession &session, const std::string &keys, EchoStrip &strip) {
    session.typeText("v");
    ASSERT_TRUE(session.waitForText(10, 49, "R -- White  background"))
        << describeScreen(session.screen());
    session.typeText(keys);
    ASSERT_TRUE(session.waitForText(13, 32, "(Hit any key)")) << describeScreen(session.screen());
    session.typeText(" ");
    strip.add("Change colors+");
    // The echo alone does not show that the message on row 13, above the strip, is gone, so both
    // are awaited before another key is typed.
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) {
        return strip.shownIn(shown) && shown.text(13, 32, 13) != "(Hit any key)";
    })) << describeScreen(session.screen());
}

void chooseText(TerminalSession &session, const std::string &text, EchoStrip &strip) {
    e2e::openTextEntry(session);
    session.typeText(text);
    ASSERT_TRUE(session.waitForText(1, 1, "Enter text: " + text))
        << describeScreen(session.screen());
    session.pressKey(Key::enter);
    strip.add("\"" + text + "\"+");
    ASSERT_TRUE(session.waitFor([&](const ScreenSnapshot &shown) { return strip.shownIn(shown); }))
        << describeScreen(session.screen());
}

void awaitSaveQuestion(TerminalSession &session,
                       const std::string &otherKey = "your AUTOEXEC.BAT file") {
    session.typeText("x");
    ASSERT_TRUE(session.waitForText(24, 1, "any other key to add this to " + otherKey))
        << describeScreen(session.screen());
    session.settle();
}

// A wrong exit status is only an EXPECT failure, so the test still goes on to compare the saved
// file, which is read after the program has ended.
void awaitClosingScreenAndEnd(TerminalSession &session) {
    ASSERT_TRUE(session.waitForText(12, 32, "Your filename was"))
        << describeScreen(session.screen());
    session.settle();
    session.typeText("q");
    EXPECT_EQ(session.waitForExit(), 0);
}

void saveAsNewFile(TerminalSession &session, const std::string &name) {
    ASSERT_NO_FATAL_FAILURE(awaitSaveQuestion(session));
    session.typeText("p");
    ASSERT_TRUE(session.waitForText(25, 1, "Enter file name -> "))
        << describeScreen(session.screen());
    session.typeText(name);
    session.pressKey(Key::enter);
    ASSERT_NO_FATAL_FAILURE(awaitClosingScreenAndEnd(session));
}

// Any key but P at the save question appends to \AUTOEXEC.BAT.
void appendToAutoexec(TerminalSession &session) {
    ASSERT_NO_FATAL_FAILURE(awaitSaveQuestion(session));
    session.pressKey(Key::enter);
    ASSERT_NO_FATAL_FAILURE(awaitClosingScreenAndEnd(session));
}

TEST(SavedFileSessionTest, NewPromptFileInWhiteOnBlue) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "ho", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(saveAsNewFile(session, "blue.bat"));

    // The name was typed in lower case, but the file is looked up in upper case.
    EXPECT_EQ(fileBytes(session.directory() / "BLUE.BAT"), savedPrompt("PROMPT $e[37;44m$p$g"));
    keepDriveForDos(session, "new-file");
}

TEST(SavedFileSessionTest, TwoLinePromptAppendedToAutoexecWhoseLastLineHasNoLineEnd) {
    TerminalSession session;
    const std::string before = "@ECHO OFF\r\nSET TEMP=C:\\";
    writeFile(session.directory() / "AUTOEXEC.BAT", before);

    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "dl", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "u", strip, "CR+LF (carriage return)"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "n", strip, "Print default drive"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(appendToAutoexec(session));

    // The old last line gets the three blanks and its line end; the PROMPT line follows.
    EXPECT_EQ(fileBytes(session.directory() / "AUTOEXEC.BAT"),
              savedPrompt(before + "   \r\nPROMPT $e[33;41m$p$_$n$g"));
    keepDriveForDos(session, "append-to-autoexec");
}

// 124 characters of parts: the end-of-file byte lands in the second record.
TEST(SavedFileSessionTest, NewPromptFileOfTwoRecords) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    const std::string banner = " Machine room PC: sound A220 I5 D1, mouse on COM1, games in D:\\ ";
    const std::string hint = " Type MENU for the games ";
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "do", strip));
    // With its quotes and "+" the banner's echo is 67 characters. After "Change colors+" it would
    // start at column 15, and 15 + 67 = 82 is more than 81, so the strip expects it on row 16.
    ASSERT_NO_FATAL_FAILURE(chooseText(session, banner, strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "u", strip, "CR+LF (carriage return)"));
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "gk", strip));
    ASSERT_NO_FATAL_FAILURE(chooseText(session, hint, strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "u", strip, "CR+LF (carriage return)"));
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "hk", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(saveAsNewFile(session, "banner.bat"));

    // "PROMPT " adds 7 characters to the 124 of the parts: 131 bytes, 3 more than the first record
    // holds.
    EXPECT_EQ(fileBytes(session.directory() / "BANNER.BAT"),
              savedPrompt("PROMPT $e[33;44m" + banner + "$_$e[36;40m" + hint + "$_$e[37;40m$p$g"));
    keepDriveForDos(session, "new-file-two-records");
}

// A typical AUTOEXEC.BAT with no end-of-file byte, 94 bytes: the appended PROMPT line runs on
// into a second record.
TEST(SavedFileSessionTest, PromptAppendedToAutoexecRunsOnIntoASecondRecord) {
    TerminalSession session;
    const std::string before = "@ECHO OFF\r\n"
                               "PATH C:\\DOS;C:\\UTILS\r\n"
                               "SET BLASTER=A220 I5 D1 H5 P330 T6\r\n"
                               "ECHO Mouse driver loaded\r\n";
    writeFile(session.directory() / "AUTOEXEC.BAT", before);

    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "ck", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "n", strip, "Print default drive"));
    ASSERT_NO_FATAL_FAILURE(chooseText(session, ":", strip));
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "hk", strip));
    ASSERT_NO_FATAL_FAILURE(chooseText(session, " ", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "u", strip, "CR+LF (carriage return)"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(appendToAutoexec(session));

    // The 94 old bytes, 5 for the three blanks and their line end, and 35 for the PROMPT line make
    // 134, so the line crosses the record boundary at 128.
    EXPECT_EQ(fileBytes(session.directory() / "AUTOEXEC.BAT"),
              savedPrompt(before + "   \r\nPROMPT $e[32;40m$n:$e[37;40m $p$_$g"));
    keepDriveForDos(session, "append-into-second-record");
}

// An AUTOEXEC.BAT of two records whose end-of-file byte is followed by what an earlier,
// longer version of the file left in the record: the PROMPT line appended there ends before
// those old bytes do.
TEST(SavedFileSessionTest, PromptAppendedIntoALastRecordWithOldBytesAfterItsEndOfFile) {
    TerminalSession session;
    const std::string lines = "@ECHO OFF\r\n"
                              "PATH C:\\DOS;C:\\UTILS\r\n"
                              "SET BLASTER=A220 I5 D1 H5 P330 T6\r\n"
                              "ECHO Sound Blaster set to A220 I5 D1\r\n"
                              "ECHO CD-ROM driver loaded\r\n"
                              "ECHO Mouse driver loaded\r\n"
                              "SET TEMP=C:\\TEMP\r\n";
    std::string oldBytes;
    // The lines take 177 bytes and the end-of-file byte one, which leaves 78 of the 256. The loop
    // adds whole lines of 33 bytes until there are 99, and the resize below cuts them to 78.
    while (lines.size() + 1 + oldBytes.size() < 2 * recordSize) {
        oldBytes += "ECHO Left from an older version\r\n";
    }
    oldBytes.resize(2 * recordSize - lines.size() - 1);
    writeFile(session.directory() / "AUTOEXEC.BAT", lines + "\x1A" + oldBytes);

    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "hl", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(appendToAutoexec(session));

    // The new contents end at byte 202, inside the second record, with the end-of-file byte after
    // them. The expected bytes are built from the old lines and the PROMPT line alone; oldBytes
    // has no part in them.
    EXPECT_EQ(fileBytes(session.directory() / "AUTOEXEC.BAT"),
              savedPrompt(lines + "   \r\nPROMPT $e[37;41m$p$g"));
    keepDriveForDos(session, "append-over-old-bytes");
}

// As many parts as the list holds: a colour, "=" and "|" in turn 97 times, the path and ">".
TEST(SavedFileSessionTest, NewPromptFileOfAHundredParts) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    std::string parts = "$e[33;44m";
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "do", strip));
    // 97 parts here, with the colour before them and the path and ">" after them, make 100. The
    // even turns give 49 "=" and the odd ones 48 "|". All the echoes together come to 1193
    // characters, more than the strip's 800 cells, so this session also goes through a blanking of
    // the strip.
    for (int part = 0; part < 97; ++part) {
        if (part % 2 == 0) {
            ASSERT_NO_FATAL_FAILURE(choose(session, "r", strip, "Print ="));
            parts += "$q";
        } else {
            ASSERT_NO_FATAL_FAILURE(choose(session, "q", strip, "Print a bar (|)"));
            parts += "$b";
        }
    }
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(saveAsNewFile(session, "limit.bat"));

    EXPECT_EQ(fileBytes(session.directory() / "LIMIT.BAT"),
              savedPrompt("PROMPT " + parts + "$p$g"));
    keepDriveForDos(session, "hundred-parts");
}

// Text with the characters a batch file's command line takes for a redirection, a pipe or a
// variable: DOS shows it as typed.
TEST(SavedFileSessionTest, NewPromptFileWithRedirectionPipeAndPercentInItsText) {
    TerminalSession session;
    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    ASSERT_NO_FATAL_FAILURE(chooseText(session, "<50% | ok>", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(saveAsNewFile(session, "typed.bat"));

    // The strip echoed the text as typed, but the file holds "<", "|" and ">" as $l, $b and $g,
    // and the percent sign doubled, because a batch file turns %% back into one. The first $g is
    // the typed ">", the last one the menu's.
    EXPECT_EQ(fileBytes(session.directory() / "TYPED.BAT"),
              savedPrompt("PROMPT $l50%% $b ok$g$p$g"));
    keepDriveForDos(session, "typed-text");
}

// A DOSBox-X configuration as its users keep one, with settings, comments, blank lines and a
// start-up section that mounts the drive: the designer adds its line to [autoexec] (--conf),
// and --preview --conf shows the prompt the DOS tests then see DOSBox-X show when started with
// the saved configuration. The configuration and the preview go to a folder of the case's name
// under $DOS_SAVED_FILES/configurations.
void saveIntoConfiguration(const std::string &name, const std::string &before,
                           const std::string &after) {
    SessionOptions designing;
    designing.arguments = {"--conf", "dosbox-x.conf"};
    TerminalSession session(designing);
    const std::filesystem::path configuration = session.directory() / "dosbox-x.conf";
    writeFile(configuration, before);
    e2e::startAndWaitForStartScreen(session);
    EchoStrip strip;
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "ar", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "t", strip, "Print path"));
    ASSERT_NO_FATAL_FAILURE(chooseColours(session, "hk", strip));
    ASSERT_NO_FATAL_FAILURE(choose(session, "o", strip, "Print >"));
    ASSERT_NO_FATAL_FAILURE(awaitSaveQuestion(session, "[autoexec] of dosbox-x.conf"));
    session.pressKey(Key::enter);
    ASSERT_NO_FATAL_FAILURE(awaitClosingScreenAndEnd(session));
    EXPECT_EQ(fileBytes(configuration), after);

    SessionOptions previewing;
    previewing.arguments = {"--preview", "--conf", configuration.string()};
    TerminalSession preview(previewing);
    preview.startProgram();
    ASSERT_TRUE(preview.waitUntil([&] { return !preview.output().empty(); }));
    preview.settle(TerminalSession::Timeout{500});
    const ScreenSnapshot shown = preview.screen();
    ASSERT_TRUE(preview.running()) << describeScreen(shown);
    const std::string screenFile = dos_sessions::dosScreenFile(shown);
    preview.typeText(" ");
    EXPECT_EQ(preview.waitForExit(), 0);

    if (const char *root = std::getenv("DOS_SAVED_FILES")) {
        const std::filesystem::path target = std::filesystem::path(root) / "configurations" / name;
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        std::filesystem::copy(configuration, target / "dosbox-x.conf");
        std::ofstream(target / "preview.txt", std::ios::binary) << screenFile;
    }
}

// What DOSBox-X runs before the prompt is set, as the other DOS tests run it: the drive
// mounted, blinking off (NOBLINK.COM, which the DOS tests put on the drive), the screen cleared.
const std::string startUp = "@echo off\r\nmount c .\r\nc:\r\nnoblink\r\ncls\r\n";
const std::string promptLine = "PROMPT $e[30;47m$p$e[37;40m$g\r\n";

TEST(SavedFileSessionTest, PromptAddedToTheAutoexecOfADosboxXConfiguration) {
    const std::string settings = "# DOSBox-X settings\r\n[sdl]\r\nautolock=true\r\n\r\n"
                                 "[dos]\r\nansi.sys=true\r\n\r\n[autoexec]\r\n# Start-up\r\n";
    const std::string after = "\r\n# The end of the start-up lines\r\n";
    saveIntoConfiguration("commented", settings + startUp + after,
                          settings + startUp + promptLine + after);
}

// DOSBox-X's Z:\AUTOEXEC.BAT holds 4096 bytes, 38 of them taken by its own SET BLASTER line
// and the closing NUL: a section of 4058 bytes with the new line, each command counted with a
// CR LF, is the most the designer writes, and DOSBox-X runs it.
TEST(SavedFileSessionTest, PromptAddedToASectionUpToItsLimit) {
    constexpr std::size_t sectionLimit = 4058;
    constexpr std::size_t lineEndThere = 2;
    const std::vector<std::string> commands = {
        "@echo off", "mount c .", "c:", "noblink", "cls", "PROMPT $e[30;47m$p$e[37;40m$g"};
    std::size_t left = sectionLimit;
    for (const std::string &command : commands) {
        left -= command.size() + lineEndThere;
    }
    const std::size_t fillerBytes = 100;
    const std::string fillerLine = "rem " + std::string(fillerBytes - 4 - lineEndThere, '-');
    std::string filler;
    while (left >= 2 * fillerBytes) {
        filler += fillerLine + "\n";
        left -= fillerBytes;
    }
    filler += "rem " + std::string(left - 4 - lineEndThere, 'x') + "\n";
    const std::string head = "[autoexec]\n@echo off\n" + filler;
    const std::string tail = "mount c .\nc:\nnoblink\ncls\n";
    saveIntoConfiguration("section-at-its-limit", head + tail,
                          head + tail + commands.back() + "\n");
}

} // namespace
