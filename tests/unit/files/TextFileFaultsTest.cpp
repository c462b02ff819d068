/*
 * Lets planned faults strike text files while they are opened, written and closed on a fake disk.
 * Between them the tests check the report on the screen, the exit status, the bytes left behind,
 * the number of disk calls and the handles still open. A test plans its fault first and then runs
 * the failing step inside exitOf, which hands back the exit the error led to. Text gathers in
 * records of 128 bytes, so a write fault appears either when a full record must make room or at
 * closeAll. The program's ending may then try an open file once more, and two tests also examine
 * what a crash after each disk call would leave.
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
using testing_support::inWholeRecords;
using testing_support::FakeFileSystem;
using Operation = FakeFileSystem::Operation;

// The 11 characters of the PROMPT line fit in one record, so no write is made before closeAll and
// the planned fault strikes there. It strikes a single time, so a retry by the ending can succeed
// and the screen holds one report.
TEST_F(TextFilesOnFakeDisk, WriteFaultsGiveTheirReports) {
    struct Case {
        console::HostError error;
        const char *message;
    };
    // Ten host errors share four messages. A quota that is used up and a file grown too large
    // count as a full disk, just as ENOSPC does.
    const Case cases[] = {
        {ENOSPC, "Disk full"},          {EDQUOT, "Disk full"},
        {EFBIG, "Disk full"},           {EROFS, "Disk Write Protect"},
        {EACCES, "Disk Write Protect"}, {EPERM, "Disk Write Protect"},
        {ENXIO, "Disk not Ready"},      {ENODEV, "Disk not Ready"},
        {EIO, "Disk Media Error"},      {EBADF, "Disk Media Error"},
    };
    for (const auto &[error, message] : cases) {
        SCOPED_TRACE(message);
        // A console and disk of its own for each case: the fixture's pair would carry report rows
        // and call counts over from one case to the next.
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        fakeDisk.plan(Operation::write, {.error = error, .first = 0, .times = 1});
        ConsoleTextFiles writer(console.console, fakeDisk, "/");
        writer.openOutput("PROMPT.BAT");
        writePrompt(writer);

        const console::ProgramExit exit = exitOf(console.console, [&] { writer.closeAll(); });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(console.console.screen());
        // ASSERT rather than EXPECT, because the next check reads lines[0] and must not be reached
        // with an empty list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
        EXPECT_EQ(fakeDisk.openHandles(), 0u);
    }
}

// A new file takes its name only once it is whole: a full disk leaves no file, neither an empty
// one nor one with the first records, which DOS would run as a cut PROMPT line.
TEST_F(TextFilesOnFakeDisk, DiskFullLeavesNoNewFile) {
    struct Case {
        const char *what;
        FakeFileSystem::Fault fault;
        std::size_t textLength;
    };
    // The field first is the number of calls let through before the fault. Ten letters stay in one
    // record, so the first write fails; 300 letters need three records, and with first = 1 the
    // record of bytes 0 to 127 is written before the second write fails.
    const Case cases[] = {
        {"on the first record", {.error = ENOSPC, .partialBytes = 64}, 10},
        {"after a record was written", {.error = ENOSPC, .first = 1}, 300},
    };
    for (const auto &[what, fault, textLength] : cases) {
        SCOPED_TRACE(what);
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        // Neither plan sets times, so the fault would also meet a retry. A further attempt by the
        // ending would show up in the write count checked below.
        fakeDisk.plan(Operation::write, fault);
        ConsoleTextFiles saver(console.console, fakeDisk, "/");
        const console::ProgramExit exit = exitOf(console.console, [&] {
            saver.openOutput("FULL.TXT");
            saver.writeText(textOf(letters(textLength)), false);
            saver.closeAll();
        });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(console.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], "Disk full")) << lines[0];
        EXPECT_EQ(fakeDisk.filePaths(), std::vector<std::string>{});
        // The file was given up before the report: the ending found nothing to write.
        EXPECT_EQ(fakeDisk.calls(Operation::write), fault.first + 1);
        EXPECT_EQ(fakeDisk.openHandles(), 0u);
    }
}

TEST_F(TextFilesOnFakeDisk, DiskFullWhileAppendingLeavesTheOldText) {
    // These 300 bytes are two full records and 44 bytes of a third, with the 1A at offset 299. A
    // write of the third record that breaks off after 100 bytes reaches offset 355, well past that
    // 1A.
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
    // The faults differ in how much must be undone: one record and 60 bytes of the next, one
    // record alone, nothing at all, or the whole text when only the flush fails. Where times is 1,
    // later calls of that operation work again.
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
    // Four faults against three earlier states give twelve runs. Each builds its own disk, so the
    // drive folder has to be added again before a file can be placed in it.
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
            ConsoleTextFiles appender(console.console, fakeDisk, drive);

            const console::ProgramExit exit = exitOf(console.console, [&] {
                appender.openAppend("\\AUTOEXEC.BAT");
                appender.writeText("   ", true);
                // With the blanks before it this makes more than 310 characters, over two records'
                // worth, so a second write is reached from an empty or missing file as well as
                // from the one with 200 letters.
                appender.writeText("PROMPT " + textOf(letters(300)), false);
                appender.closeAll();
            });
            EXPECT_EQ(exit.status(), console::exitAfterError);
            const auto lines = screenLines(console.console.screen());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(isReport(lines[0], faultCase.message)) << lines[0];
            // With no earlier file the expected value is false: an append that created the file
            // has to remove it again, and leaving it empty is not enough.
            EXPECT_EQ(fakeDisk.hasFile(onDrive("AUTOEXEC.BAT")), old.has_value());
            // The check above does not stop the test when it fails, so the contents are read only
            // if the file is really there.
            if (old && fakeDisk.hasFile(onDrive("AUTOEXEC.BAT"))) {
                EXPECT_EQ(fakeDisk.bytes(onDrive("AUTOEXEC.BAT")), *old);
            }
            EXPECT_EQ(fakeDisk.openHandles(), 0u);
        }
    }
}

// The text DOS runs: every byte before the first end-of-file byte, or the whole file.
Bytes textBeforeTheEnd(const Bytes &file) {
    // With no 1A, std::find returns the end and the copy is the whole file; 200 letters, a 1A and
    // 40 more bytes give just the 200 letters.
    return Bytes(file.begin(), std::find(file.begin(), file.end(), eof));
}

// What an append may leave at any moment, whenever it is stopped (killed, or the power gone, which
// loses any part of what was not yet flushed to the disk): the file's text is the old text, or
// the old text and the whole new line; never a cut line. A file that did not exist is missing
// or holds the whole line.
TEST(TextFilesAppendOrder, TheTextIsAlwaysTheOldOneOrTheOldOneAndTheWholeLine) {
    struct OrderCase {
        const char *what;
        // No value means that the file does not exist, which the checks below keep apart from a
        // file of zero bytes.
        std::optional<Bytes> old;
    };
    const OrderCase cases[] = {
        {"1A inside the last record", letters(200) + Bytes{eof} + repeated(40, 'Z')},
        {"no 1A, last record part filled", letters(300)},
        {"no 1A, last record full", letters(256)},
        {"an empty file", Bytes{}},
        {"no file", std::nullopt},
    };
    // 3 blanks, 2 bytes of line end, 7 characters of PROMPT and 300 letters: 312 bytes, so the
    // line crosses record boundaries wherever it starts.
    const Bytes line = bytesOf("   \r\nPROMPT ") + letters(300);
    const std::string path = "/AUTOEXEC.BAT";
    for (const OrderCase &orderCase : cases) {
        SCOPED_TRACE(orderCase.what);
        // A missing file counts as empty text here, so the expected result is the line alone.
        // Whether an empty file is acceptable after a crash is decided separately below.
        const Bytes oldText = textBeforeTheEnd(orderCase.old.value_or(Bytes{}));
        testing_support::ConsoleFixture console;
        FakeFileSystem disk;
        if (orderCase.old) {
            disk.addFile(path, *orderCase.old);
        }
        int calls = 0;
        // Set after the old file is in place and before the writer exists, so the calls examined
        // are those of the append itself. The function holds references to locals of this loop
        // pass and must not outlive them.
        disk.afterEachCall([&] {
            ++calls;
            // One moment can have several outcomes, since unflushed bytes may or may not have
            // reached the disk; each returned content has to pass. If the file would not exist
            // there is nothing to compare.
            for (const Bytes &content : disk.contentsAfterACrash(path)) {
                const Bytes text = textBeforeTheEnd(content);
                // The old text is accepted only if there was a file. Without that condition a
                // newly created, still empty file would pass, because oldText is empty in that
                // case too.
                EXPECT_TRUE((orderCase.old && text == oldText) || text == oldText + line)
                    << "a crash after call " << calls << " leaves " << text.size()
                    << " bytes of text";
            }
        });
        ConsoleTextFiles appender(console.console, disk, "/");
        appender.openAppend("\\AUTOEXEC.BAT");
        appender.writeText(textOf(line), false);
        appender.closeAll();
        // Taken from the faultless run, this count bounds the loop below, so a fault is tried at
        // each write such an append makes.
        const int writes = disk.calls(Operation::write);

        // The line and its 1A are 313 bytes, more than two records of 128 can hold. Fewer writes
        // would mean that the run no longer passes through the in-between states this test is
        // about.
        EXPECT_GE(writes, 3);
        EXPECT_EQ(textBeforeTheEnd(disk.bytes(path)), oldText + line);
        // The new line's 1A, then zero filler: no end-of-file byte put in meanwhile is left.
        const Bytes &after = disk.bytes(path);
        // Example: 200 old letters and 312 new bytes put the 1A at offset 512. That makes 513
        // bytes, which five records round up to 640, leaving 127 zeros after the 1A.
        EXPECT_EQ(after.size() % console::recordSize, 0u);
        EXPECT_EQ(slice(after, oldText.size() + line.size(), after.size()),
                  Bytes{eof} + zeros(after.size() - oldText.size() - line.size() - 1));

        // A write that fails, at each write in turn, leaves the old file.
        for (int failing = 0; failing < writes; ++failing) {
            SCOPED_TRACE("write " + std::to_string(failing) + " fails");
            testing_support::ConsoleFixture faultConsole;
            FakeFileSystem faultDisk;
            if (orderCase.old) {
                faultDisk.addFile(path, *orderCase.old);
            }
            // The failing write still puts 50 bytes on the disk, so undoing it has to deal with a
            // half-written record. Because times is 1, the writes after it succeed.
            faultDisk.plan(Operation::write,
                           {.error = EIO, .first = failing, .times = 1, .partialBytes = 50});
            ConsoleTextFiles stopped(faultConsole.console, faultDisk, "/");
            (void)exitOf(console.console, [&] {
                stopped.openAppend("\\AUTOEXEC.BAT");
                stopped.writeText(textOf(line), false);
                stopped.closeAll();
            });
            EXPECT_EQ(faultDisk.hasFile(path), orderCase.old.has_value());
            if (orderCase.old && faultDisk.hasFile(path)) {
                EXPECT_EQ(faultDisk.bytes(path), *orderCase.old);
            }
        }
    }
}

// A replaced file keeps its old text until the new one is complete: whatever stops the save, the
// old file is whole and no other file is left in the folder.
TEST(TextFilesReplacing, AFailedReplaceKeepsTheOldFileAndLeavesNoOther) {
    struct ReplaceCase {
        const char *what;
        Operation operation;
        FakeFileSystem::Fault fault;
        const char *message;
    };
    // The 200 new letters need two records, 128 letters and then 72 with the 1A, so a plan with
    // first = 1 stops the save between them. The plans set no times, so the fault is still there
    // when the ending tries again.
    const ReplaceCase cases[] = {
        {"no room for the first record",
         Operation::write,
         {.error = ENOSPC, .partialBytes = 20},
         "Disk full"},
        {"no room for the second record",
         Operation::write,
         {.error = ENOSPC, .first = 1},
         "Disk full"},
        {"a media error at every write", Operation::write, {.error = EIO}, "Disk Media Error"},
        {"the flush fails twice", Operation::sync, {.error = EIO}, "Disk Media Error"},
        {"the rename fails twice", Operation::rename, {.error = EROFS}, "Disk Write Protect"},
        // An access control list or an attribute the new file cannot take: the old one stays.
        {"the permissions cannot be copied",
         Operation::permissions,
         {.error = ENOTSUP},
         "Disk Write Protect"},
    };
    const Bytes old = letters(500);
    for (const ReplaceCase &replaceCase : cases) {
        SCOPED_TRACE(replaceCase.what);
        testing_support::ConsoleFixture console;
        FakeFileSystem disk;
        disk.addFile("/OLD.BAT", old);
        disk.plan(replaceCase.operation, replaceCase.fault);
        ConsoleTextFiles saver(console.console, disk, "/");

        const console::ProgramExit exit = exitOf(console.console, [&] {
            saver.openOutput("OLD.BAT");
            saver.writeText(textOf(letters(200)), false);
            saver.closeAll();
        });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(console.console.screen());
        // At least one row, not exactly one: a fault that lasts can be reported a second time by
        // the ending. Only the first report is compared.
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(isReport(lines[0], replaceCase.message)) << lines[0];
        // The full list of paths is compared, so a half-made new file left under another name
        // would fail here.
        EXPECT_EQ(disk.filePaths(), std::vector<std::string>{"/OLD.BAT"});
        EXPECT_EQ(disk.bytes("/OLD.BAT"), old);
        EXPECT_EQ(disk.openHandles(), 0u);
    }
}

// Whenever a replacement is stopped (killed, or the power gone, which loses any part of what was
// not yet flushed), the name holds the old file or the whole new one; a new name holds nothing
// or the whole new file.
TEST(TextFilesReplacing, ACrashAfterAnyCallLeavesTheOldFileOrTheWholeNewOne) {
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "replacing" : "new");
        const Bytes old = letters(500);
        // 300 letters and the 1A are 301 bytes, which take three records or 384 bytes. The old
        // file has 500, so the two contents cannot be mistaken for each other.
        const Bytes whole = inWholeRecords(letters(300) + Bytes{eof});
        testing_support::ConsoleFixture console;
        FakeFileSystem disk;
        if (exists) {
            disk.addFile("/OLD.BAT", old);
        }
        int calls = 0;
        // Registered after the old file is added, so that step is not counted as a call of the
        // save.
        disk.afterEachCall([&] {
            ++calls;
            for (const Bytes &content : disk.contentsAfterACrash("/OLD.BAT")) {
                // For a new name the old content is no valid outcome, and an empty or partly
                // written file fails in both passes.
                EXPECT_TRUE((exists && content == old) || content == whole)
                    << "a crash after call " << calls << " leaves " << content.size()
                    << " bytes";
            }
        });
        ConsoleTextFiles saver(console.console, disk, "/");
        saver.openOutput("OLD.BAT");
        saver.writeText(textOf(letters(300)), false);
        saver.closeAll();
        EXPECT_EQ(disk.bytes("/OLD.BAT"), whole);
        EXPECT_EQ(disk.filePaths(), std::vector<std::string>{"/OLD.BAT"});
    }
}

// On POSIX systems a rename over a file needs rights to the folder, not to the file, so a
// read-only file could be replaced unnoticed. The old file is therefore opened first: the fault
// comes out of openOutput itself, before any text is written.
TEST(TextFilesReplacing, AFileThatCannotBeWrittenIsNotReplaced) {
    testing_support::ConsoleFixture console;
    FakeFileSystem disk;
    disk.addFile("/OLD.BAT", letters(50));
    disk.plan(Operation::open, {.error = EACCES});
    ConsoleTextFiles saver(console.console, disk, "/");
    const console::ProgramExit exit = exitOf(console.console, [&] { saver.openOutput("OLD.BAT"); });
    EXPECT_EQ(exit.status(), console::exitAfterError);
    const auto lines = screenLines(console.console.screen());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(isReport(lines[0], "Disk Write Protect")) << lines[0];
    EXPECT_EQ(disk.filePaths(), std::vector<std::string>{"/OLD.BAT"});
    EXPECT_EQ(disk.bytes("/OLD.BAT"), letters(50));
    // No new file was even begun, so the old one is tried before anything is created.
    EXPECT_EQ(disk.calls(Operation::create), 0);
}

// The rename fails at closeAll and works when the ending repeats it. The replacement then counts
// in full, although the program ended with an error.
TEST(TextFilesReplacing, AFaultThatTheEndingsRetryOvercomesStillReplaces) {
    testing_support::ConsoleFixture console;
    FakeFileSystem disk;
    disk.addFile("/OLD.BAT", letters(500));
    disk.plan(Operation::rename, {.error = EIO, .times = 1});
    ConsoleTextFiles saver(console.console, disk, "/");
    (void)exitOf(console.console, [&] {
        saver.openOutput("OLD.BAT");
        saver.writeText("NEW", false);
        saver.closeAll();
    });
    EXPECT_EQ(disk.filePaths(), std::vector<std::string>{"/OLD.BAT"});
    // 3 letters, the 1A and 124 zeros make one record of 128 bytes; nothing of the 500 old letters
    // remains.
    EXPECT_EQ(disk.bytes("/OLD.BAT"), bytesOf("NEW\x1A") + zeros(124));
    EXPECT_EQ(disk.openHandles(), 0u);
}

// Both ways of opening a file must respect a lock held elsewhere, so the same checks run for
// append and for replace.
TEST(TextFilesAppending, AFileLockedElsewhereIsWriteProtectedAndUntouched) {
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "appending");
        testing_support::ConsoleFixture console;
        FakeFileSystem disk;
        disk.addFile("/AUTOEXEC.BAT", letters(10));
        disk.plan(Operation::lock, {.error = console::fileLockedElsewhere});
        ConsoleTextFiles saver(console.console, disk, "/");
        const console::ProgramExit exit = exitOf(console.console, [&] {
            if (replacing) {
                saver.openOutput("\\AUTOEXEC.BAT");
            } else {
                saver.openAppend("\\AUTOEXEC.BAT");
            }
        });
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(console.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], "Disk Write Protect")) << lines[0];
        EXPECT_EQ(disk.filePaths(), std::vector<std::string>{"/AUTOEXEC.BAT"});
        EXPECT_EQ(disk.bytes("/AUTOEXEC.BAT"), letters(10));
        // The lock comes before the length is asked for. A length read earlier could be out of
        // date by the time the lock is held.
        EXPECT_EQ(disk.calls(Operation::length), 0);
        EXPECT_EQ(disk.calls(Operation::create), 0);
        EXPECT_EQ(disk.openHandles(), 0u);
    }
}

// The text is still in its record when the write fails, so the ending can write it again: 11
// characters, the 1A and 116 zeros fill the 128 bytes. The two writes counted are the failed one
// and the retry.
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
    // The fault strikes once, inside writeText. A full record is not written when its 128th byte
    // arrives but when the 129th finds no room, so here the letter b sets off the write.
    disk.plan(Operation::write, {.error = EROFS, .first = 0, .times = 1});
    files.openOutput("RETRY.TXT");

    expectReport([&] { files.writeText(textOf(letters(128)) + "bc", false); },
                 "Disk Write Protect");
    // The text from the byte that found the record full on is lost; the full record and the
    // end-of-file byte reach the disk.
    EXPECT_EQ(disk.bytes(onDrive("RETRY.TXT")), letters(128) + Bytes{eof} + zeros(127));
}

// The fault lasts, so closeAll reports it and the ending's retry reports it again. expectReport
// insists on a single row, which is why the exit is checked by hand here.
TEST_F(TextFilesOnFakeDisk, ASecondFailureAtTheEndIsReportedOnce) {
    disk.plan(Operation::write, {.error = EIO});
    files.openOutput("BAD.TXT");
    writePrompt(files);

    const console::ProgramExit exit = exitOf(screen.console, [&] { files.closeAll(); });
    EXPECT_EQ(exit.status(), console::exitAfterError);
    const auto lines = reports();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(isReport(lines[0], "Disk Media Error")) << lines[0];
    EXPECT_TRUE(isReport(lines[1], "Disk Media Error")) << lines[1];
    EXPECT_EQ(disk.calls(Operation::write), 2);
    EXPECT_EQ(disk.openHandles(), 0u);

    // Ending the program once more finds no file left to write: it exits normally and the write
    // count stays at 2. A file kept open after the second failure would be tried a third time.
    EXPECT_EQ(exitOf(screen.console, [&] { screen.console.endProgram(); }).status(),
              console::exitNormal);
    EXPECT_EQ(disk.calls(Operation::write), 2);
}

TEST_F(TextFilesOnFakeDisk, AFaultWhileWritingAndAgainAtTheEndGiveTwoReports) {
    disk.plan(Operation::write, {.error = ENXIO});
    files.openOutput("BAD.TXT");

    const console::ProgramExit exit =
        exitOf(screen.console, [&] { files.writeText(textOf(letters(130)), true); });
    EXPECT_EQ(exit.status(), console::exitAfterError);
    const auto lines = reports();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(isReport(lines[0], "Disk not Ready")) << lines[0];
    EXPECT_TRUE(isReport(lines[1], "Disk not Ready")) << lines[1];
    // The message is the same in both rows, so the difference must lie in the address: the write
    // and the ending report from different places.
    EXPECT_NE(lines[0], lines[1]);
    EXPECT_EQ(disk.calls(Operation::write), 2);
    EXPECT_EQ(disk.openHandles(), 0u);
}

// All the text is written before the flush fails, yet the file is not treated as finished: the
// ending flushes again, which makes two sync calls.
TEST_F(TextFilesOnFakeDisk, AFailedFlushIsRetriedAtTheEnd) {
    disk.plan(Operation::sync, {.error = EIO, .first = 0, .times = 1});
    files.openOutput("SYNC.TXT");
    writePrompt(files);

    expectReport([&] { files.closeAll(); }, "Disk Media Error");
    EXPECT_EQ(disk.calls(Operation::sync), 2);
    EXPECT_EQ(disk.bytes(onDrive("SYNC.TXT")), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(disk.openHandles(), 0u);
}

// Unlike a media error, a full disk is not retried. The plan would fail a second flush too, but a
// single sync call is made and the handle is released.
TEST_F(TextFilesOnFakeDisk, NoRoomAtTheFlushClosesTheFile) {
    disk.plan(Operation::sync, {.error = ENOSPC});
    files.openOutput("SYNC.TXT");

    expectReport([&] { files.closeAll(); }, "Disk full");
    EXPECT_EQ(disk.calls(Operation::sync), 1);
    EXPECT_EQ(disk.openHandles(), 0u);
}

// On Linux a descriptor is released even when close reports an error, and closing it again could
// hit a file opened since. So there is one close call, although the fault would last for more.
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
    // The same error can mean different things for different operations: ENOSPC gives "Too many
    // files" when a file is created, but "Disk full" when a record is written.
    const Case cases[] = {
        {Operation::create, EROFS, "Disk Write Protect"},
        {Operation::create, EACCES, "Disk Write Protect"},
        {Operation::create, EPERM, "Disk Write Protect"},
        {Operation::create, ENXIO, "Disk not Ready"},
        {Operation::create, EIO, "Disk Media Error"},
        {Operation::create, ENOSPC, "Too many files"},
        {Operation::create, EMFILE, "Too many files"},
        {Operation::open, EROFS, "Disk Write Protect"},
        {Operation::open, ENODEV, "Disk not Ready"},
        {Operation::open, ENOENT, "Too many files"},
        {Operation::open, ELOOP, "Too many files"},
        {Operation::open, EACCES, "Disk Write Protect"},
        {Operation::lock, EIO, "Disk Media Error"},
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
        ConsoleTextFiles opener(console.console, fakeDisk, "/");

        const console::ProgramExit exit = exitOf(console.console, [&] {
            // Only the create cases need a name that is not on the disk yet. The others need a
            // file that can be opened, locked, measured and read, which an append to OLD.TXT does
            // in turn.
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
        EXPECT_EQ(fakeDisk.openHandles(), 0u);
        // The faults strike during opening, so no write may have been made and the old file has to
        // be unchanged.
        EXPECT_EQ(fakeDisk.calls(Operation::write), 0);
        EXPECT_EQ(fakeDisk.bytes("/OLD.TXT"), old);
    }
}

TEST_F(TextFilesOnFakeDisk, EachFailingOperationHasItsOwnAddress) {
    using Step = std::function<void(TextFiles &, FakeFileSystem &)>;
    // Each step must leave exactly one report. The write and flush steps therefore use ENOSPC,
    // after which the file is given up; a lasting EIO would be reported again by the ending and
    // add a second row. The two D:X steps and the write without an open file report an error with
    // no fault planned.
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
            // 129 letters make the write fail inside writeText. The next step stops at 128, so the
            // full record is first written by closeAll, and the one after it writes no text, so
            // only the end-of-file record can fail. These are three places and need three
            // addresses.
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
    // A set keeps equal addresses once, so two steps that share an address make its size smaller
    // than the number of steps.
    std::set<std::string> addresses;
    for (const auto &step : steps) {
        testing_support::ConsoleFixture console;
        FakeFileSystem fakeDisk;
        fakeDisk.addFile("/OLD.TXT", letters(10));
        ConsoleTextFiles subject(console.console, fakeDisk, "/");
        (void)exitOf(console.console, [&] { step(subject, fakeDisk); });
        const auto lines = screenLines(console.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        // The address is the last 9 characters of a report: four hex digits, a colon and four
        // more.
        addresses.insert(lines[0].substr(lines[0].size() - 9));
    }
    EXPECT_EQ(addresses.size(), std::size(steps));
}

} // namespace
