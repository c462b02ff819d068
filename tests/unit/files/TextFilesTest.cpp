#include "console/files/TextFiles.hpp"
#include "ConsoleFixture.hpp"
#include "FakeFileSystem.hpp"
#include "ScreenText.hpp"
#include "SpecialEntries.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using console::ErrorCode;
using console::TextFiles;
using testing_support::Bytes;
using testing_support::bytesOf;
using testing_support::exitOf;
using testing_support::FakeFileSystem;
using Operation = FakeFileSystem::Operation;

namespace fs = std::filesystem;

constexpr std::uint8_t eof = 0x1A;

Bytes operator+(Bytes left, const Bytes &right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Bytes repeated(std::size_t count, char character) {
    return Bytes(count, static_cast<std::uint8_t>(character));
}

Bytes zeros(std::size_t count) {
    return Bytes(count, 0);
}

// Old text of a file: letters only, so it holds no end-of-file byte.
Bytes letters(std::size_t count) {
    Bytes bytes;
    for (std::size_t index = 0; index < count; ++index) {
        bytes.push_back(static_cast<std::uint8_t>('a' + index % 26));
    }
    return bytes;
}

Bytes slice(const Bytes &bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

std::string textOf(const Bytes &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The rows of the screen that carry text, trailing blanks removed.
std::vector<std::string> screenLines(const console::Screen &screen) {
    std::vector<std::string> lines;
    for (int row = 1; row <= console::screenRows; ++row) {
        std::string line = testing_support::trimmedRow(screen, row);
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

bool isReport(const std::string &line, const std::string &message) {
    return std::regex_match(line, std::regex(message + " at address [0-9A-F]{4}:[0-9A-F]{4}"));
}

class TextFilesOnFakeDisk : public ::testing::Test {
protected:
    TextFilesOnFakeDisk() { disk.addDirectory(drive); }

    std::string onDrive(const std::string &name) const { return drive + "/" + name; }

    // Ends the program with the action and checks that it ended after one error report with
    // the message.
    void expectReport(const std::function<void()> &action, const std::string &message) {
        const console::ProgramExit exit = exitOf(action);
        EXPECT_EQ(exit.status(), console::exitAfterError);
        EXPECT_EQ(exit.finalScreen(), console::FinalScreen::keep);
        const auto lines = screenLines(screen.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
    }

    std::vector<std::string> reports() const { return screenLines(screen.console.screen()); }

    const std::string drive = "/drive";
    testing_support::ConsoleFixture screen;
    FakeFileSystem disk;
    TextFiles files{screen.console, disk, drive};
};

// The PROMPT line of the worked example: entries T ($p) and O ($g).
void writePrompt(TextFiles &files) {
    files.writeText("PROMPT ", false);
    files.writeText("$p", false);
    files.writeText("$g", false);
}

TEST_F(TextFilesOnFakeDisk, NewPromptFileIsOneRecord) {
    files.openOutput("TEST.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("TEST.BAT")), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(disk.calls(Operation::write), 1);
    EXPECT_EQ(disk.log().back(), Operation::close);
    EXPECT_EQ(disk.log().end()[-2], Operation::sync);
    EXPECT_EQ(disk.openHandles(), 0u);
    EXPECT_FALSE(files.hasOpenFile());
}

TEST_F(TextFilesOnFakeDisk, PromptAppendedToAShortAutoexec) {
    disk.addFile(onDrive("AUTOEXEC.BAT"), bytesOf("ECHO OFF\r\n\x1A"));
    files.openAppend("\\AUTOEXEC.BAT");
    files.writeText("   ", true);
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("AUTOEXEC.BAT")),
              bytesOf("ECHO OFF\r\n   \r\nPROMPT $p$g\x1A") + zeros(101));
}

TEST_F(TextFilesOnFakeDisk, AnExistingLowerCaseAutoexecIsAppendedInPlace) {
    disk.addFile(onDrive("autoexec.bat"), bytesOf("ECHO OFF\r\n\x1A"));
    files.openAppend("\\AUTOEXEC.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.filePaths(), std::vector<std::string>{onDrive("autoexec.bat")});
    EXPECT_EQ(disk.bytes(onDrive("autoexec.bat")),
              bytesOf("ECHO OFF\r\nPROMPT $p$g\x1A") + zeros(106));
}

struct AppendCase {
    const char *what;
    Bytes existing;
    Bytes added;
    Bytes expected;
};

std::vector<AppendCase> appendCases() {
    const Bytes old300 = letters(299) + Bytes{eof};
    const Bytes text84 = repeated(84, 'N');
    const Bytes text85 = letters(85);
    const Bytes old256 = letters(256);
    Bytes midEof = letters(150) + Bytes{eof} + repeated(49, 'Z');
    Bytes earlyEof = letters(300);
    earlyEof[10] = eof;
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
        {"1A only in an earlier record", earlyEof, bytesOf("NEW"),
         earlyEof + bytesOf("NEW\x1A") + zeros(80)},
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
        TextFiles appender(console.console, fakeDisk, "/");

        appender.openAppend("\\AUTOEXEC.BAT");
        appender.writeText(textOf(added), false);
        appender.closeAll();

        const Bytes &result = fakeDisk.bytes("/AUTOEXEC.BAT");
        EXPECT_EQ(result.size() % console::recordSize, 0u);
        EXPECT_EQ(result, expected);
    }
}

TEST_F(TextFilesOnFakeDisk, AMissingFileIsCreatedForAppending) {
    files.openAppend("\\AUTOEXEC.BAT");
    files.writeText("   ", true);
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("AUTOEXEC.BAT")), bytesOf("   \r\nPROMPT $p$g\x1A") + zeros(111));
}

TEST_F(TextFilesOnFakeDisk, OutputReplacesAnExistingFile) {
    disk.addFile(onDrive("readme.txt"), letters(1000));
    files.openOutput("README.TXT");
    files.writeText("NEW", true);
    files.closeAll();

    EXPECT_EQ(disk.filePaths(), std::vector<std::string>{onDrive("readme.txt")});
    EXPECT_EQ(disk.bytes(onDrive("readme.txt")), bytesOf("NEW\r\n\x1A") + zeros(122));
}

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
        TextFiles writer(console.console, fakeDisk, "/");

        writer.openOutput("NEW.TXT");
        writer.writeText(textOf(text), false);
        writer.closeAll();

        EXPECT_EQ(fakeDisk.bytes("/NEW.TXT"), expected);
        EXPECT_EQ(fakeDisk.calls(Operation::write),
                  static_cast<int>(expected.size() / console::recordSize));
    }
}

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
    files.openOutput("NEW.TXT");
    files.writeText("N", false);
    files.closeAll();

    EXPECT_EQ(disk.bytes(onDrive("AUTOEXEC.BAT")), letters(299) + bytesOf("X\x1A") + zeros(83));
    EXPECT_EQ(disk.bytes(onDrive("NEW.TXT")), bytesOf("N\x1A") + zeros(126));
    EXPECT_EQ(disk.openHandles(), 0u);
}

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
            TextFiles opener(console.console, fakeDisk, "/");

            const console::ProgramExit exit = exitOf([&] {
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
            EXPECT_TRUE(fakeDisk.log().empty());
            EXPECT_EQ(fakeDisk.filePaths(), std::vector<std::string>{"/AUTOEXEC.BAT"});
            EXPECT_EQ(fakeDisk.bytes("/AUTOEXEC.BAT"), letters(300));
        }
    }
}

TEST_F(TextFilesOnFakeDisk, WritingWithoutAnOpenFileIsABadFileNumber) {
    expectReport([&] { files.writeText("PROMPT ", false); }, "Bad file number");
}

TEST_F(TextFilesOnFakeDisk, ClosingWithNoFileOpenDoesNothing) {
    files.closeAll();
    files.openOutput("ONCE.TXT");
    files.closeAll();
    files.closeAll();
    EXPECT_EQ(disk.calls(Operation::write), 1);
    EXPECT_EQ(disk.calls(Operation::close), 1);
}

TEST_F(TextFilesOnFakeDisk, TheProgramsEndClosesTheOpenFile) {
    files.openOutput("END.TXT");
    files.writeText("ECHO", false);
    EXPECT_EQ(exitOf([&] { screen.console.endProgram(); }).status(), console::exitNormal);
    EXPECT_EQ(disk.bytes(onDrive("END.TXT")), bytesOf("ECHO\x1A") + zeros(123));
    EXPECT_EQ(disk.openHandles(), 0u);
}

TEST_F(TextFilesOnFakeDisk, TheBreakClosesTheOpenFile) {
    files.openOutput("BREAK.TXT");
    files.writeText("ECHO", false);
    EXPECT_EQ(exitOf([&] { screen.console.breakProgram(); }).status(), console::exitAfterBreak);
    EXPECT_EQ(disk.bytes(onDrive("BREAK.TXT")), bytesOf("ECHO\x1A") + zeros(123));
}

TEST_F(TextFilesOnFakeDisk, AClosedFileIsNotWrittenAgainAtTheEnd) {
    files.openOutput("DONE.TXT");
    files.closeAll();
    EXPECT_EQ(exitOf([&] { screen.console.endProgram(); }).status(), console::exitNormal);
    EXPECT_EQ(disk.calls(Operation::write), 1);
}

TEST_F(TextFilesOnFakeDisk, WriteFaultsGiveTheirReports) {
    struct Case {
        console::HostError error;
        const char *message;
    };
    const Case cases[] = {
        {ENOSPC, "Disk full"},          {EDQUOT, "Disk full"},
        {EFBIG, "Disk full"},           {EROFS, "Disk Write Protect"},
        {EACCES, "Disk Write Protect"}, {EPERM, "Disk Write Protect"},
        {ENXIO, "Disk not Ready"},      {ENODEV, "Disk not Ready"},
        {EIO, "Disk Media Error"},      {EBADF, "Disk Media Error"},
    };
    for (const auto &[error, message] : cases) {
        SCOPED_TRACE(message);
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        fakeDisk.plan(Operation::write, {.error = error, .first = 0, .times = 1});
        TextFiles writer(console.console, fakeDisk, "/");
        writer.openOutput("PROMPT.BAT");
        writePrompt(writer);

        const console::ProgramExit exit = exitOf([&] { writer.closeAll(); });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(console.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
        EXPECT_EQ(fakeDisk.openHandles(), 0u);
    }
}

TEST_F(TextFilesOnFakeDisk, DiskFullOnTheFirstRecordLeavesAnEmptyFile) {
    disk.plan(Operation::write, {.error = ENOSPC, .partialBytes = 64});
    files.openOutput("FULL.TXT");
    writePrompt(files);

    expectReport([&] { files.closeAll(); }, "Disk full");
    EXPECT_TRUE(disk.hasFile(onDrive("FULL.TXT")));
    EXPECT_TRUE(disk.bytes(onDrive("FULL.TXT")).empty());
    // The file was closed before the report: the ending found nothing to write.
    EXPECT_EQ(disk.calls(Operation::write), 1);
    EXPECT_EQ(disk.openHandles(), 0u);
    EXPECT_FALSE(files.hasOpenFile());
}

TEST_F(TextFilesOnFakeDisk, DiskFullKeepsTheRecordsWrittenBefore) {
    disk.plan(Operation::write, {.error = ENOSPC, .first = 1});
    files.openOutput("FULL.TXT");
    const Bytes text = letters(300);

    expectReport([&] { files.writeText(textOf(text), false); }, "Disk full");
    EXPECT_EQ(disk.bytes(onDrive("FULL.TXT")), slice(text, 0, 128));
    EXPECT_EQ(disk.calls(Operation::write), 2);
}

TEST_F(TextFilesOnFakeDisk, DiskFullWhileAppendingLeavesTheOldText) {
    const Bytes old = letters(299) + Bytes{eof};
    disk.addFile(onDrive("AUTOEXEC.BAT"), old);
    disk.plan(Operation::write, {.error = ENOSPC, .partialBytes = 100});
    files.openAppend("\\AUTOEXEC.BAT");
    writePrompt(files);

    expectReport([&] { files.closeAll(); }, "Disk full");
    // The part of the record that reached the disk covered the old end-of-file byte too.
    EXPECT_EQ(disk.bytes(onDrive("AUTOEXEC.BAT")), old);
}

// However far an append got, a fault that stops it leaves the old file exactly as it was: no
// cut PROMPT line for DOS to run, and the old end-of-file byte back in its place. An empty file
// is empty again, and a file the append created is gone.
TEST_F(TextFilesOnFakeDisk, AFailedAppendLeavesTheFileAsItWas) {
    struct FaultCase {
        const char *what;
        Operation operation;
        FakeFileSystem::Fault fault;
        const char *message;
    };
    const FaultCase cases[] = {
        {"no room for the second record",
         Operation::write,
         {.error = ENOSPC, .first = 1, .times = 1, .partialBytes = 60},
         "Disk full"},
        {"a media error on the second record",
         Operation::write,
         {.error = EIO, .first = 1, .times = 1},
         "Disk Media Error"},
        {"write protection from the first record on",
         Operation::write,
         {.error = EROFS},
         "Disk Write Protect"},
        {"a drive gone at the flush",
         Operation::sync,
         {.error = ENXIO, .times = 1},
         "Disk not Ready"},
    };
    // What was there before: a file with text, an empty one, none.
    const std::optional<Bytes> olds[] = {letters(200) + Bytes{eof} + zeros(55), Bytes{},
                                         std::nullopt};
    for (const FaultCase &faultCase : cases) {
        for (const std::optional<Bytes> &old : olds) {
            SCOPED_TRACE(std::string(faultCase.what) + ", old length " +
                         (old ? std::to_string(old->size()) : "none"));
            testing_support::ConsoleFixture console;
            FakeFileSystem fakeDisk;
            fakeDisk.addDirectory(drive);
            if (old) {
                fakeDisk.addFile(onDrive("AUTOEXEC.BAT"), *old);
            }
            fakeDisk.plan(faultCase.operation, faultCase.fault);
            TextFiles appender(console.console, fakeDisk, drive);

            const console::ProgramExit exit = exitOf([&] {
                appender.openAppend("\\AUTOEXEC.BAT");
                appender.writeText("   ", true);
                appender.writeText("PROMPT " + textOf(letters(300)), false);
                appender.closeAll();
            });
            EXPECT_EQ(exit.status(), console::exitAfterError);
            const auto lines = screenLines(console.console.screen());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(isReport(lines[0], faultCase.message)) << lines[0];
            EXPECT_EQ(fakeDisk.hasFile(onDrive("AUTOEXEC.BAT")), old.has_value());
            if (old && fakeDisk.hasFile(onDrive("AUTOEXEC.BAT"))) {
                EXPECT_EQ(fakeDisk.bytes(onDrive("AUTOEXEC.BAT")), *old);
            }
            EXPECT_EQ(fakeDisk.openHandles(), 0u);
            EXPECT_FALSE(appender.hasOpenFile());
        }
    }
}

TEST_F(TextFilesOnFakeDisk, TheEndingRetriesAFailedClose) {
    disk.plan(Operation::write, {.error = EIO, .first = 0, .times = 1});
    files.openOutput("RETRY.TXT");
    writePrompt(files);

    expectReport([&] { files.closeAll(); }, "Disk Media Error");
    EXPECT_EQ(disk.bytes(onDrive("RETRY.TXT")), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(disk.calls(Operation::write), 2);
    EXPECT_EQ(disk.openHandles(), 0u);
}

TEST_F(TextFilesOnFakeDisk, TheEndingFinishesAfterAFailedWrite) {
    disk.plan(Operation::write, {.error = EROFS, .first = 0, .times = 1});
    files.openOutput("RETRY.TXT");

    expectReport([&] { files.writeText(textOf(letters(128)) + "bc", false); },
                 "Disk Write Protect");
    // The text from the byte that found the record full on is lost; the full record and the
    // end-of-file byte reach the disk.
    EXPECT_EQ(disk.bytes(onDrive("RETRY.TXT")), letters(128) + Bytes{eof} + zeros(127));
}

TEST_F(TextFilesOnFakeDisk, ASecondFailureAtTheEndIsReportedOnce) {
    disk.plan(Operation::write, {.error = EIO});
    files.openOutput("BAD.TXT");
    writePrompt(files);

    const console::ProgramExit exit = exitOf([&] { files.closeAll(); });
    EXPECT_EQ(exit.status(), console::exitAfterError);
    const auto lines = reports();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(isReport(lines[0], "Disk Media Error")) << lines[0];
    EXPECT_TRUE(isReport(lines[1], "Disk Media Error")) << lines[1];
    EXPECT_EQ(disk.calls(Operation::write), 2);
    EXPECT_EQ(disk.openHandles(), 0u);
    EXPECT_FALSE(files.hasOpenFile());

    EXPECT_EQ(exitOf([&] { screen.console.endProgram(); }).status(), console::exitNormal);
    EXPECT_EQ(disk.calls(Operation::write), 2);
}

TEST_F(TextFilesOnFakeDisk, AFaultWhileWritingAndAgainAtTheEndGiveTwoReports) {
    disk.plan(Operation::write, {.error = ENXIO});
    files.openOutput("BAD.TXT");

    const console::ProgramExit exit = exitOf([&] { files.writeText(textOf(letters(130)), true); });
    EXPECT_EQ(exit.status(), console::exitAfterError);
    const auto lines = reports();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(isReport(lines[0], "Disk not Ready")) << lines[0];
    EXPECT_TRUE(isReport(lines[1], "Disk not Ready")) << lines[1];
    EXPECT_NE(lines[0], lines[1]);
    EXPECT_EQ(disk.calls(Operation::write), 2);
    EXPECT_EQ(disk.openHandles(), 0u);
}

TEST_F(TextFilesOnFakeDisk, AFailedFlushIsRetriedAtTheEnd) {
    disk.plan(Operation::sync, {.error = EIO, .first = 0, .times = 1});
    files.openOutput("SYNC.TXT");
    writePrompt(files);

    expectReport([&] { files.closeAll(); }, "Disk Media Error");
    EXPECT_EQ(disk.calls(Operation::sync), 2);
    EXPECT_EQ(disk.bytes(onDrive("SYNC.TXT")), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(disk.openHandles(), 0u);
}

TEST_F(TextFilesOnFakeDisk, NoRoomAtTheFlushClosesTheFile) {
    disk.plan(Operation::sync, {.error = ENOSPC});
    files.openOutput("SYNC.TXT");

    expectReport([&] { files.closeAll(); }, "Disk full");
    EXPECT_EQ(disk.calls(Operation::sync), 1);
    EXPECT_EQ(disk.openHandles(), 0u);
}

TEST_F(TextFilesOnFakeDisk, AFailedCloseIsReportedOnce) {
    disk.plan(Operation::close, {.error = EIO});
    files.openOutput("CLOSE.TXT");
    writePrompt(files);

    expectReport([&] { files.closeAll(); }, "Disk Media Error");
    EXPECT_EQ(disk.calls(Operation::close), 1);
    EXPECT_EQ(disk.openHandles(), 0u);
}

TEST_F(TextFilesOnFakeDisk, CreateAndOpenFaultsGiveTheirReports) {
    struct Case {
        Operation operation;
        console::HostError error;
        const char *message;
    };
    const Case cases[] = {
        {Operation::create, EROFS, "Disk Write Protect"},
        {Operation::create, EACCES, "Disk Write Protect"},
        {Operation::create, ENXIO, "Disk not Ready"},
        {Operation::create, EIO, "Disk Media Error"},
        {Operation::create, ENOSPC, "Too many files"},
        {Operation::create, EMFILE, "Too many files"},
        {Operation::open, EROFS, "Disk Write Protect"},
        {Operation::open, ENODEV, "Disk not Ready"},
        {Operation::open, ENOENT, "Too many files"},
        {Operation::length, EIO, "Disk Media Error"},
        {Operation::read, EIO, "Disk Media Error"},
        {Operation::read, ENXIO, "Disk not Ready"},
    };
    for (const auto &[operation, error, message] : cases) {
        SCOPED_TRACE(message);
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        const Bytes old = letters(200);
        fakeDisk.addFile("/OLD.TXT", old);
        fakeDisk.plan(operation, {.error = error});
        TextFiles opener(console.console, fakeDisk, "/");

        const console::ProgramExit exit = exitOf([&] {
            if (operation == Operation::create) {
                opener.openOutput("NEW.TXT");
            } else {
                opener.openAppend("OLD.TXT");
            }
        });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(console.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
        EXPECT_FALSE(opener.hasOpenFile());
        EXPECT_EQ(fakeDisk.openHandles(), 0u);
        EXPECT_EQ(fakeDisk.calls(Operation::write), 0);
        EXPECT_EQ(fakeDisk.bytes("/OLD.TXT"), old);
    }
}

TEST_F(TextFilesOnFakeDisk, EachFailingOperationHasItsOwnAddress) {
    using Step = std::function<void(TextFiles &, FakeFileSystem &)>;
    const Step steps[] = {
        [](TextFiles &f, FakeFileSystem &) { f.openOutput("D:X"); },
        [](TextFiles &f, FakeFileSystem &) { f.openAppend("D:X"); },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::create, {.error = EIO});
            f.openOutput("NEW.TXT");
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::create, {.error = EIO});
            f.openAppend("NEW.TXT");
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::open, {.error = EIO});
            f.openAppend("OLD.TXT");
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::length, {.error = EIO});
            f.openAppend("OLD.TXT");
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::read, {.error = EIO});
            f.openAppend("OLD.TXT");
        },
        [](TextFiles &f, FakeFileSystem &) { f.writeText("X", false); },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::write, {.error = ENOSPC});
            f.openOutput("NEW.TXT");
            f.writeText(textOf(letters(129)), false);
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::write, {.error = ENOSPC});
            f.openOutput("NEW.TXT");
            f.writeText(textOf(letters(128)), false);
            f.closeAll();
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::write, {.error = ENOSPC});
            f.openOutput("NEW.TXT");
            f.closeAll();
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::sync, {.error = ENOSPC});
            f.openOutput("NEW.TXT");
            f.closeAll();
        },
        [](TextFiles &f, FakeFileSystem &d) {
            d.plan(Operation::close, {.error = EIO});
            f.openOutput("NEW.TXT");
            f.closeAll();
        },
    };
    std::set<std::string> addresses;
    for (const auto &step : steps) {
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        fakeDisk.addFile("/OLD.TXT", letters(10));
        TextFiles subject(console.console, fakeDisk, "/");
        (void)exitOf([&] { step(subject, fakeDisk); });
        const auto lines = screenLines(console.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        addresses.insert(lines[0].substr(lines[0].size() - 9));
    }
    EXPECT_EQ(addresses.size(), std::size(steps));
}

using testing_support::TemporaryDirectory;

Bytes fileBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path &path, const Bytes &bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> entries(const fs::path &directory) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TextFilesOnHostDisk : public ::testing::Test {
protected:
    void expectReport(const std::function<void()> &action, const std::string &message) {
        const console::ProgramExit exit = exitOf(action);
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(screen.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
    }

    TemporaryDirectory drive;
    testing_support::ConsoleFixture screen;
    console::PosixFileSystem disk;
    TextFiles files{screen.console, disk, drive.path().string()};
};

TEST_F(TextFilesOnHostDisk, PromptAppendedToAnAutoexecOnDisk) {
    writeFile(drive.path() / "autoexec.bat", bytesOf("ECHO OFF\r\n\x1A"));
    files.openAppend("\\AUTOEXEC.BAT");
    files.writeText("   ", true);
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(entries(drive.path()), std::vector<std::string>{"autoexec.bat"});
    EXPECT_EQ(fileBytes(drive.path() / "autoexec.bat"),
              bytesOf("ECHO OFF\r\n   \r\nPROMPT $p$g\x1A") + zeros(101));
}

TEST_F(TextFilesOnHostDisk, NewFileGetsItsUpperCaseDosName) {
    writeFile(drive.path() / "OLD.BAT", letters(1000));
    files.openOutput("prompt.bat");
    writePrompt(files);
    files.closeAll();
    files.openOutput("old.bat");
    files.closeAll();

    EXPECT_EQ(entries(drive.path()), (std::vector<std::string>{"OLD.BAT", "PROMPT.BAT"}));
    EXPECT_EQ(fileBytes(drive.path() / "PROMPT.BAT"), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(fileBytes(drive.path() / "OLD.BAT"), Bytes{eof} + zeros(127));
}

TEST_F(TextFilesOnHostDisk, ALinkOutOfTheDriveIsNotFollowed) {
    fs::create_symlink("/dev/full", drive.path() / "DEVFULL");
    expectReport([&] { files.openOutput("DEVFULL"); }, "Too many files");
    EXPECT_TRUE(fs::is_symlink(drive.path() / "DEVFULL"));
}

using testing_support::SpecialEntry;

// A FIFO with a reader: what reaches the FIFO can be read back, and nothing blocks.
class FifoReader {
public:
    explicit FifoReader(const fs::path &path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~FifoReader() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    bool receivedNothing() const {
        char byte = 0;
        const ssize_t got = ::read(descriptor_, &byte, 1);
        // End of file when no writer is left, nothing to read yet while one is.
        return got == 0 || (got < 0 && errno == EAGAIN);
    }

private:
    int descriptor_;
};

// Such an entry would swallow the prompt, or make the program wait for a reader, while the
// closing screen reported success: it is refused at once, like a directory.
class TextFilesOnSpecialEntry : public ::testing::TestWithParam<SpecialEntry> {};

TEST_P(TextFilesOnSpecialEntry, IsRefusedAtOnceAndNeverWritten) {
    const SpecialEntry entry = GetParam();
    for (const bool withReader : {false, true}) {
        for (const bool append : {false, true}) {
            if (withReader && entry != SpecialEntry::fifo) {
                continue;
            }
            SCOPED_TRACE(std::string(nameOf(entry)) + (withReader ? " with a reader" : "") +
                         (append ? ", append" : ", output"));
            TemporaryDirectory drive;
            const fs::path path = drive.path() / "TEST.BAT";
            if (!testing_support::makeSpecialEntry(path, entry)) {
                ASSERT_EQ(entry, SpecialEntry::nullDevice) << "cannot be made here";
                GTEST_SKIP() << testing_support::deviceNodeNeedsRoot;
            }
            const std::unique_ptr<FifoReader> reader =
                withReader ? std::make_unique<FifoReader>(path) : nullptr;
            ASSERT_TRUE(!reader || reader->isOpen());
            testing_support::ConsoleFixture screen;
            console::PosixFileSystem disk;
            TextFiles files(screen.console, disk, drive.path().string());

            const console::ProgramExit exit = exitOf([&] {
                if (append) {
                    files.openAppend("test.bat");
                } else {
                    files.openOutput("test.bat");
                }
            });
            EXPECT_EQ(exit.status(), console::exitAfterError);
            const auto lines = screenLines(screen.console.screen());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(isReport(lines[0], "Too many files")) << lines[0];
            EXPECT_FALSE(files.hasOpenFile());
            EXPECT_TRUE(testing_support::isSpecialEntry(path, entry));
            EXPECT_TRUE(!reader || reader->receivedNothing());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSpecialEntries, TextFilesOnSpecialEntry,
                         testing_support::everySpecialEntry, testing_support::testNameOf);

// The check at the opening itself: an entry put in the place of a file after the name was
// looked up is not written to either.
class PosixFileSystemOnSpecialEntry : public ::testing::TestWithParam<SpecialEntry> {};

TEST_P(PosixFileSystemOnSpecialEntry, OpensNothingButRegularFiles) {
    const SpecialEntry entry = GetParam();
    for (const bool withReader : {false, true}) {
        if (withReader && entry != SpecialEntry::fifo) {
            continue;
        }
        SCOPED_TRACE(std::string(nameOf(entry)) + (withReader ? " with a reader" : ""));
        TemporaryDirectory directory;
        const fs::path path = directory.path() / "ENTRY";
        if (!testing_support::makeSpecialEntry(path, entry)) {
            ASSERT_EQ(entry, SpecialEntry::nullDevice) << "cannot be made here";
            GTEST_SKIP() << testing_support::deviceNodeNeedsRoot;
        }
        const std::unique_ptr<FifoReader> reader =
            withReader ? std::make_unique<FifoReader>(path) : nullptr;
        console::PosixFileSystem disk;
        console::FileSystem::Handle handle = -1;
        EXPECT_EQ(disk.createFile(path.string(), handle), console::notARegularFile);
        EXPECT_EQ(disk.openFile(path.string(), handle), console::notARegularFile);
        EXPECT_EQ(handle, -1);
        EXPECT_TRUE(testing_support::isSpecialEntry(path, entry));
        EXPECT_TRUE(!reader || reader->receivedNothing());
    }
}

INSTANTIATE_TEST_SUITE_P(AllSpecialEntries, PosixFileSystemOnSpecialEntry,
                         testing_support::everySpecialEntry, testing_support::testNameOf);

// A file-size limit (ulimit -f) stops a write in mid-record. With SIGXFSZ ignored, as the
// program has it, the write fails instead of the program, and that is a full disk.
struct LimitCase {
    const char *what;
    Bytes old; // the AUTOEXEC.BAT there before, appended to; none: a new file
    rlim_t limit;
    Bytes text;
    Bytes expected;
};

// Saves under the limit and tells through the result how it ended: 0 is one "Disk full" report
// with the file closed.
int saveUnderTheLimit(const fs::path &drive, const LimitCase &limitCase) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 10;
    }
    limit.rlim_cur = limitCase.limit;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 11;
    }
    std::signal(SIGXFSZ, SIG_IGN);
    testing_support::ConsoleFixture screen;
    console::PosixFileSystem disk;
    TextFiles files(screen.console, disk, drive.string());
    try {
        if (limitCase.old.empty()) {
            files.openOutput("TEST.BAT");
        } else {
            files.openAppend("\\AUTOEXEC.BAT");
        }
        files.writeText(textOf(limitCase.text), false);
        files.closeAll();
        return 12;
    } catch (const console::ProgramExit &exit) {
        const auto lines = screenLines(screen.console.screen());
        if (exit.status() != console::exitAfterError || lines.size() != 1) {
            return 13;
        }
        if (!isReport(lines[0], "Disk full")) {
            return 14;
        }
        return files.hasOpenFile() ? 15 : 0;
    } catch (...) {
        return 16;
    }
}

TEST(TextFilesUnderAFileSizeLimit, AreFullDisksThatLoseNoOldByte) {
    const Bytes old = letters(950) + Bytes{eof};
    const LimitCase cases[] = {
        // The record that holds the old end-of-file byte is cut at byte 1000; the byte is back.
        {"appended", old, 1000, bytesOf("   \r\nPROMPT $p$g"), old},
        // A whole record reaches the disk before the limit stops the next: the append is undone.
        {"appended, a record written before the limit", old, 1100,
         bytesOf("   \r\nPROMPT ") + letters(300), old},
        {"new, limit inside the first record", {}, 100, letters(200), {}},
        {"new, records written before stay", {}, 300, letters(400), letters(256)},
    };
    for (const LimitCase &limitCase : cases) {
        SCOPED_TRACE(limitCase.what);
        TemporaryDirectory drive;
        const fs::path file = drive.path() / (limitCase.old.empty() ? "TEST.BAT" : "AUTOEXEC.BAT");
        if (!limitCase.old.empty()) {
            writeFile(file, limitCase.old);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::_exit(saveUnderTheLimit(drive.path(), limitCase));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(fileBytes(file), limitCase.expected);
    }
}

TEST(PosixFileSystem, WritingToTheFullDeviceFindsNoRoom) {
    console::PosixFileSystem disk;
    const console::FileSystem::Handle handle = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    const Bytes record(console::recordSize, 'x');
    EXPECT_EQ(disk.writeAt(handle, 0, record), ENOSPC);
    EXPECT_EQ(disk.close(handle), 0);
}

TEST(PosixFileSystem, ReadsWritesAndTruncatesARealFile) {
    TemporaryDirectory directory;
    const std::string path = (directory.path() / "FILE").string();
    console::PosixFileSystem disk;
    console::FileSystem::Handle handle = -1;
    ASSERT_EQ(disk.createFile(path, handle), 0);
    ASSERT_EQ(disk.writeAt(handle, 128, bytesOf("tail")), 0);
    ASSERT_EQ(disk.writeAt(handle, 0, bytesOf("head")), 0);
    ASSERT_EQ(disk.sync(handle), 0);
    ASSERT_EQ(disk.close(handle), 0);
    EXPECT_EQ(fileBytes(path), bytesOf("head") + zeros(124) + bytesOf("tail"));

    ASSERT_EQ(disk.openFile(path, handle), 0);
    std::uint64_t length = 0;
    ASSERT_EQ(disk.fileLength(handle, length), 0);
    EXPECT_EQ(length, 132u);
    std::array<std::uint8_t, 8> buffer{};
    std::size_t count = 0;
    ASSERT_EQ(disk.readAt(handle, 128, buffer, count), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(slice(Bytes(buffer.begin(), buffer.end()), 0, 4), bytesOf("tail"));
    ASSERT_EQ(disk.truncate(handle, 4), 0);
    ASSERT_EQ(disk.close(handle), 0);
    EXPECT_EQ(fileBytes(path), bytesOf("head"));

    ASSERT_EQ(disk.createFile(path, handle), 0);
    ASSERT_EQ(disk.close(handle), 0);
    EXPECT_TRUE(fileBytes(path).empty());
    EXPECT_EQ(disk.openFile((directory.path() / "MISSING").string(), handle), ENOENT);
}

} // namespace
