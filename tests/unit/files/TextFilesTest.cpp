/*
 * Writes DOS text files through a ConsoleTextFiles onto a fake disk and compares the result byte
 * for byte. A test opens a file by its DOS name, gives it text with writeText, and closes it with
 * closeAll, which puts a 1A after the text and fills the last 128-byte record with zeros. The fake
 * disk also counts and logs its operations, so tests can check how many records were written, in
 * what order, and that no handle stays open. Refused opens and writes end the program with a
 * one-line report on the screen, which exitOf catches as a ProgramExit. Table tests build a new
 * console and disk for each case, so counts and bytes start from nothing.
 */
#include "TextFilesOnFakeDisk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace text_file_checks;
using console::ErrorCode;
using console::TextFiles;
using testing_support::bytesOf;
using testing_support::exitOf;
using testing_support::FakeFileSystem;
using Operation = FakeFileSystem::Operation;

// The prompt is 11 bytes and its 1A makes 12, so 116 zeros fill the one record of 128.
TEST_F(TextFilesOnFakeDisk, NewPromptFileIsOneRecord) {
    files.openOutput("TEST.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("TEST.BAT")), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(disk.calls(Operation::write), 1);
    // Flushed to the disk before it takes its name.
    EXPECT_EQ(disk.log().back(), Operation::close);
    // The log is read from its end: sync, then link, then close. If the name were given before the
    // sync, a crash could leave a file under its final name without its text.
    EXPECT_EQ(disk.log().end()[-2], Operation::link);
    EXPECT_EQ(disk.log().end()[-3], Operation::sync);
    EXPECT_EQ(disk.openHandles(), 0u);
}

// The old 1A at offset 10 is overwritten by the first added byte. The text is then 10 + 5 + 11
// bytes, the new 1A makes 27, and 101 zeros end the record.
TEST_F(TextFilesOnFakeDisk, PromptAppendedToAShortAutoexec) {
    disk.addFile(onDrive("AUTOEXEC.BAT"), bytesOf("ECHO OFF\r\n\x1A"));
    files.openAppend("\\AUTOEXEC.BAT");
    files.writeText("   ", true);
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("AUTOEXEC.BAT")),
              bytesOf("ECHO OFF\r\n   \r\nPROMPT $p$g\x1A") + zeros(101));
}

// Names are matched without regard to case. A second file in upper case would leave two files that
// are the same one to DOS, so the test also checks the list of paths.
TEST_F(TextFilesOnFakeDisk, AnExistingLowerCaseAutoexecIsAppendedInPlace) {
    disk.addFile(onDrive("autoexec.bat"), bytesOf("ECHO OFF\r\n\x1A"));
    files.openAppend("\\AUTOEXEC.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.filePaths(), std::vector<std::string>{onDrive("autoexec.bat")});
    EXPECT_EQ(disk.bytes(onDrive("autoexec.bat")),
              bytesOf("ECHO OFF\r\nPROMPT $p$g\x1A") + zeros(106));
}

// One append: the bytes in the file before, the text added without a line end, and the bytes of
// the whole file afterwards.
struct AppendCase {
    const char *what;
    Bytes existing;
    Bytes added;
    Bytes expected;
};

// The append point is the 1A in the last record, or the end of the file if there is none. From
// there on old bytes are replaced. The sizes sit on both sides of a record's edge: with 299 bytes
// kept, 84 more and the 1A make exactly 384, while 85 push the 1A to offset 384 and so into a
// fourth record with 127 zeros.
std::vector<AppendCase> appendCases() {
    const Bytes old300 = letters(299) + Bytes{eof};
    const Bytes text84 = repeated(84, 'N');
    const Bytes text85 = letters(85);
    const Bytes old256 = letters(256);
    // The 1A is at offset 150 of 200 bytes, inside the last record, which begins at 128. The 49 Z
    // bytes after it must be gone from the result, not left behind the new 1A.
    Bytes midEof = letters(150) + Bytes{eof} + repeated(49, 'Z');
    const Bytes full128 = letters(127) + Bytes{eof};
    // The last record's old 1A is followed by old text; the new line runs on into two more
    // records.
    const Bytes oldAfterEof = letters(140) + Bytes{eof} + repeated(115, 'Q');
    const Bytes text200 = letters(200);

    return {
        {"300 bytes, 1A last", old300, bytesOf("NEW"),
         slice(old300, 0, 299) + bytesOf("NEW\x1A") + zeros(81)},
        {"300 bytes, 1A last, 84 bytes added", old300, text84,
         slice(old300, 0, 299) + text84 + Bytes{eof}},
        {"300 bytes, 1A last, 85 bytes added", old300, text85,
         slice(old300, 0, 299) + text85 + Bytes{eof} + zeros(127)},
        {"300 bytes without 1A", letters(300), bytesOf("NEW"),
         letters(300) + bytesOf("NEW\x1A") + zeros(80)},
        {"exactly 256 bytes", old256, bytesOf("NEW"), old256 + bytesOf("NEW\x1A") + zeros(124)},
        {"1A inside the last record, old bytes after it", midEof, bytesOf("AB"),
         letters(150) + bytesOf("AB\x1A") + zeros(103)},
        {"old bytes after the 1A, text crossing two records", oldAfterEof, text200,
         letters(140) + text200 + Bytes{eof} + zeros(43)},
        {"128 bytes, 1A last", full128, bytesOf("X"), letters(127) + bytesOf("X\x1A") + zeros(127)},
        {"an empty file", Bytes{}, bytesOf("NEW"), bytesOf("NEW\x1A") + zeros(124)},
    };
}

TEST_F(TextFilesOnFakeDisk, AppendStartsAtTheAppendPoint) {
    for (const auto &[what, existing, added, expected] : appendCases()) {
        SCOPED_TRACE(what);
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        fakeDisk.addFile("/AUTOEXEC.BAT", existing);
        ConsoleTextFiles appender(console.console, fakeDisk, "/");

        appender.openAppend("\\AUTOEXEC.BAT");
        appender.writeText(textOf(added), false);
        appender.closeAll();

        const Bytes &result = fakeDisk.bytes("/AUTOEXEC.BAT");
        // Checked apart from the contents, so that a wrong length in the table's expected bytes
        // shows up too.
        EXPECT_EQ(result.size() % console::recordSize, 0u);
        EXPECT_EQ(result, expected);
    }
}

// Appending to a name that isn't there acts like output: the text starts at offset 0 and no report
// is made.
TEST_F(TextFilesOnFakeDisk, AMissingFileIsCreatedForAppending) {
    files.openAppend("\\AUTOEXEC.BAT");
    files.writeText("   ", true);
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("AUTOEXEC.BAT")), bytesOf("   \r\nPROMPT $p$g\x1A") + zeros(111));
}

// The old 1000 bytes filled eight records and the new text needs one, so none of the old tail may
// remain. The file keeps the lower-case name it had on the disk.
TEST_F(TextFilesOnFakeDisk, OutputReplacesAnExistingFile) {
    disk.addFile(onDrive("readme.txt"), letters(1000));
    files.openOutput("README.TXT");
    files.writeText("NEW", true);
    files.closeAll();

    EXPECT_EQ(disk.filePaths(), std::vector<std::string>{onDrive("readme.txt")});
    EXPECT_EQ(disk.bytes(onDrive("readme.txt")), bytesOf("NEW\r\n\x1A") + zeros(122));
}

// The 1A needs a place of its own. 127 letters leave room for it in the first record, but 128 fill
// that record, so a second one is written just for the 1A and its zeros. An empty text still gives
// one record.
TEST_F(TextFilesOnFakeDisk, NewFileSizes) {
    struct Case {
        Bytes text;
        Bytes expected;
    };
    const Case cases[] = {
        {Bytes{}, Bytes{eof} + zeros(127)},
        {letters(127), letters(127) + Bytes{eof}},
        {letters(128), letters(128) + Bytes{eof} + zeros(127)},
        {letters(300), letters(300) + Bytes{eof} + zeros(83)},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.size());
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        ConsoleTextFiles writer(console.console, fakeDisk, "/");

        writer.openOutput("NEW.TXT");
        writer.writeText(textOf(text), false);
        writer.closeAll();

        EXPECT_EQ(fakeDisk.bytes("/NEW.TXT"), expected);
        // Writes go by whole records, not by calls to writeText: 300 letters in a single call
        // become three writes.
        EXPECT_EQ(fakeDisk.calls(Operation::write),
                  static_cast<int>(expected.size() / console::recordSize));
    }
}

// An empty text without a line end adds nothing, while an empty text with one adds a bare CR LF.
// That gives 5 + 2 + 3 bytes, then the 1A and 117 zeros.
TEST_F(TextFilesOnFakeDisk, LineEndsAreAddedOnlyWhenAsked) {
    files.openOutput("LINES.TXT");
    files.writeText("ONE", true);
    files.writeText("", false);
    files.writeText("", true);
    files.writeText("TWO", false);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("LINES.TXT")), bytesOf("ONE\r\n\r\nTWO\x1A") + zeros(117));
}

// Opening closes the file still open, and the new file takes nothing of its record or place.
TEST_F(TextFilesOnFakeDisk, AFileOpenedAfterAnotherStartsAfresh) {
    disk.addFile(onDrive("AUTOEXEC.BAT"), letters(299) + Bytes{eof});
    files.openAppend("autoexec.bat");
    files.writeText("X", false);
    // No closeAll comes before this. Opening must finish the append itself, or the X and its 1A
    // would be missing from AUTOEXEC.BAT.
    files.openOutput("NEW.TXT");
    files.writeText("N", false);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("AUTOEXEC.BAT")), letters(299) + bytesOf("X\x1A") + zeros(83));
    EXPECT_EQ(disk.bytes(onDrive("NEW.TXT")), bytesOf("N\x1A") + zeros(126));
    EXPECT_EQ(disk.openHandles(), 0u);
}

// The message depends on the kind of refusal: another drive is not ready, a malformed or device
// name is a bad file number, and a well-formed name that leads to a folder, a device or a missing
// folder gives "Too many files". Names longer than eight and three characters are refused rather
// than cut, since a cut AUTOEXEC1.BAT would hit the existing AUTOEXEC.BAT.
TEST_F(TextFilesOnFakeDisk, UnusableNamesTouchNothing) {
    disk.addDirectory(onDrive("DOS"));
    struct Case {
        const char *name;
        const char *message;
    };
    const Case cases[] = {
        {"D:\\PROMPT.BAT", "Disk not Ready"},
        {"A*B.BAT", "Bad file number"},
        {"A B.BAT", "Bad file number"},
        {" AUTOEXEC.BAT", "Bad file number"},
        {"", "Bad file number"},
        {"NAME\x01.BAT", "Bad file number"},
        {"CON", "Bad file number"},
        {"CLOCK$", "Bad file number"},
        {"AUTOEXEC1.BAT", "Bad file number"},
        {"AUTOEXEC.BATCH", "Bad file number"},
        {"DOS", "Too many files"},
        {"PIPE.BAT", "Too many files"},
        {"NOWHERE\\X.BAT", "Too many files"},
    };
    for (const bool append : {false, true}) {
        for (const auto &[name, message] : cases) {
            SCOPED_TRACE(std::string(name) + (append ? " (append)" : " (output)"));
            testing_support::ConsoleFixture console;
            FakeFileSystem fakeDisk;
            fakeDisk.addDirectory("/DOS");
            fakeDisk.addDevice("/PIPE.BAT");
            fakeDisk.addFile("/AUTOEXEC.BAT", letters(300));
            ConsoleTextFiles opener(console.console, fakeDisk, "/");

            const console::ProgramExit exit = exitOf(console.console, [&] {
                if (append) {
                    opener.openAppend(name);
                } else {
                    opener.openOutput(name);
                }
            });
            EXPECT_EQ(exit.status(), console::exitAfterError);
            const auto lines = screenLines(console.console.screen());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
            // An empty log shows that the refusal came before any logged disk operation, not that
            // a file was made and then removed.
            EXPECT_TRUE(fakeDisk.log().empty());
            EXPECT_EQ(fakeDisk.filePaths(), std::vector<std::string>{"/AUTOEXEC.BAT"});
            EXPECT_EQ(fakeDisk.bytes("/AUTOEXEC.BAT"), letters(300));
        }
    }
}

TEST_F(TextFilesOnFakeDisk, WritingWithoutAnOpenFileIsABadFileNumber) {
    expectReport([&] { files.writeText("PROMPT ", false); }, "Bad file number");
}

// The single write is the record holding just the 1A of the empty file. The closeAll before the
// opening and the second one after it must add neither a write nor a close.
TEST_F(TextFilesOnFakeDisk, ClosingWithNoFileOpenDoesNothing) {
    files.closeAll();
    files.openOutput("ONCE.TXT");
    files.closeAll();
    files.closeAll();
    EXPECT_EQ(disk.calls(Operation::write), 1);
    EXPECT_EQ(disk.calls(Operation::close), 1);
}

// Nothing here calls closeAll: ending the program through the console must itself write the
// unfinished record and close the handle.
TEST_F(TextFilesOnFakeDisk, TheProgramsEndClosesTheOpenFile) {
    files.openOutput("END.TXT");
    files.writeText("ECHO", false);
    EXPECT_EQ(exitOf(screen.console, [&] { screen.console.endProgram(); }).status(),
              console::exitNormal);
    EXPECT_EQ(disk.bytes(onDrive("END.TXT")), bytesOf("ECHO\x1A") + zeros(123));
    EXPECT_EQ(disk.openHandles(), 0u);
}

// A break ends with another status than a normal end, yet the text written so far is completed and
// kept in the same way.
TEST_F(TextFilesOnFakeDisk, TheBreakClosesTheOpenFile) {
    files.openOutput("BREAK.TXT");
    files.writeText("ECHO", false);
    EXPECT_EQ(exitOf(screen.console, [&] { screen.console.breakProgram(); }).status(),
              console::exitAfterBreak);
    EXPECT_EQ(disk.bytes(onDrive("BREAK.TXT")), bytesOf("ECHO\x1A") + zeros(123));
}

// The one write was made by closeAll. A second at the program's end would mean that the closed
// file was still held for closing.
TEST_F(TextFilesOnFakeDisk, AClosedFileIsNotWrittenAgainAtTheEnd) {
    files.openOutput("DONE.TXT");
    files.closeAll();
    EXPECT_EQ(exitOf(screen.console, [&] { screen.console.endProgram(); }).status(),
              console::exitNormal);
    EXPECT_EQ(disk.calls(Operation::write), 1);
}

} // namespace

namespace {

// A line appended after an end-of-file byte that ends the file's text earlier would never run in
// MS-DOS, which stops reading at the first 1A, while the designer said "saved to": such a file
// is refused as a file the program may not write, and keeps every byte.
TEST(TextFilesAppendingAfterAnEarlyEnd, IsRefusedAndTheFileKeptByteForByte) {
    struct Case {
        const char *what;
        Bytes old;
    };
    // The designer's own earlier save, then a line added with >>.
    const Bytes saved = testing_support::inWholeRecords(bytesOf("   \r\nPROMPT $p$g\x1A"));
    Bytes startOfALine = letters(300);
    // Offset 128 is the first byte of the second record, so the 1A at 130 starts a line there. The
    // file's 300 bytes run on into a third record, which puts this 1A before the last one.
    startOfALine[128] = '\r';
    startOfALine[129] = '\n';
    startOfALine[130] = eof;
    const Case cases[] = {
        {"an earlier save, then lines added with >>", saved + bytesOf("ECHO ADDED\r\n")},
        {"a 1A at the start of a line in an earlier record, records after it", startOfALine},
        {"a 1A inside a line of the first record", bytesOf("ECHO \x1A") + letters(200)},
    };
    for (const auto &[what, old] : cases) {
        SCOPED_TRACE(what);
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        fakeDisk.addFile("/AUTOEXEC.BAT", old);
        ConsoleTextFiles appender(console.console, fakeDisk, "/");
        // The whole save runs inside the action, because the test is about the outcome and not
        // about which call refuses. Whichever does, the ProgramExit skips the calls after it.
        const console::ProgramExit exit = exitOf(console.console, [&] {
            appender.openAppend("\\AUTOEXEC.BAT");
            appender.writeText("   ", true);
            appender.writeText("PROMPT $n$g", false);
            appender.closeAll();
        });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(console.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], "Disk Write Protect")) << lines[0];
        EXPECT_EQ(fakeDisk.bytes("/AUTOEXEC.BAT"), old);
        // Equal bytes alone could also come from a write that was later undone; a count of zero
        // rules that out.
        EXPECT_EQ(fakeDisk.calls(Operation::write), 0);
        // With no saved path, a caller has nothing to name as the file that was saved.
        EXPECT_FALSE(appender.savedHostPath().has_value());
        EXPECT_EQ(fakeDisk.openHandles(), 0u);
    }
}

} // namespace
