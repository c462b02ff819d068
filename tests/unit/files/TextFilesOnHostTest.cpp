#include "ConsoleFixture.hpp"
#include "FifoReader.hpp"
#include "FileBytes.hpp"
#include "FolderNames.hpp"
#include "HeldLock.hpp"
#include "ScreenText.hpp"
#include "ScriptedTerminal.hpp"
#include "SpecialEntries.hpp"
#include "TemporaryDirectory.hpp"
#include "TextFileChecks.hpp"
#include "console/files/TextFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace text_file_checks;
using console::TextFiles;
using testing_support::bytesOf;
using testing_support::bytesOfFile;
using testing_support::exitOf;
using testing_support::HeldLock;
using testing_support::inWholeRecords;
using testing_support::namesIn;
using testing_support::ScriptedTerminal;
using testing_support::TemporaryDirectory;
using testing_support::writeFile;

namespace fs = std::filesystem;

class TextFilesOnHostDisk : public ::testing::Test {
protected:
    void expectReport(const std::function<void()> &action, const std::string &message) {
        const console::ProgramExit exit = exitOf(screen.console, action);
        EXPECT_EQ(exit.status(), console::exitAfterError);
        const auto lines = screenLines(screen.console.screen());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isReport(lines[0], message)) << lines[0];
    }

    TemporaryDirectory drive;
    testing_support::ConsoleFixture screen;
    console::PosixFileSystem disk;
    ConsoleTextFiles files{screen.console, disk, drive.path().string()};
};

TEST_F(TextFilesOnHostDisk, PromptAppendedToAnAutoexecOnDisk) {
    writeFile(drive.path() / "autoexec.bat", bytesOf("ECHO OFF\r\n\x1A"));
    files.openAppend("\\AUTOEXEC.BAT");
    files.writeText("   ", true);
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"autoexec.bat"});
    EXPECT_EQ(bytesOfFile(drive.path() / "autoexec.bat"),
              bytesOf("ECHO OFF\r\n   \r\nPROMPT $p$g\x1A") + zeros(101));
}

TEST_F(TextFilesOnHostDisk, NewFileGetsItsUpperCaseDosName) {
    writeFile(drive.path() / "OLD.BAT", letters(1000));
    files.openOutput("prompt.bat");
    writePrompt(files);
    files.closeAll();
    files.openOutput("old.bat");
    files.closeAll();

    EXPECT_EQ(namesIn(drive.path()), (std::vector<std::string>{"OLD.BAT", "PROMPT.BAT"}));
    EXPECT_EQ(bytesOfFile(drive.path() / "PROMPT.BAT"), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(bytesOfFile(drive.path() / "OLD.BAT"), Bytes{eof} + zeros(127));
}

TEST_F(TextFilesOnHostDisk, ALinkOutOfTheDriveIsNotFollowed) {
    fs::create_symlink("/dev/full", drive.path() / "DEVFULL");
    expectReport([&] { files.openOutput("DEVFULL"); }, "Too many files");
    EXPECT_TRUE(fs::is_symlink(drive.path() / "DEVFULL"));
}

using testing_support::FifoReader;
using testing_support::SpecialEntry;

// No link below the drive's root is gone through, whether it leads out of the drive or stays in
// it: a link on the way is a missing folder, a link as the file is no file.
TEST_F(TextFilesOnHostDisk, NoLinkIsFollowed) {
    TemporaryDirectory outside;
    writeFile(outside.path() / "PASSWD", "secret");
    fs::create_directory(drive.path() / "DOS");
    writeFile(drive.path() / "REAL.BAT", "real");
    fs::create_directory_symlink(outside.path(), drive.path() / "OUT");
    fs::create_directory_symlink(drive.path() / "DOS", drive.path() / "DOSLINK");
    fs::create_symlink(drive.path() / "REAL.BAT", drive.path() / "ALIAS.BAT");
    for (const char *name : {"OUT\\PASSWD", "OUT\\NEW.BAT", "DOSLINK\\NEW.BAT", "ALIAS.BAT"}) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(name) + (append ? ", append" : ", output"));
            testing_support::ConsoleFixture console;
            ConsoleTextFiles saver(console.console, disk, drive.path().string());
            const console::ProgramExit exit = exitOf(console.console, [&] {
                if (append) {
                    saver.openAppend(name);
                } else {
                    saver.openOutput(name);
                }
                saver.writeText("PROMPT $p$g", false);
                saver.closeAll();
            });
            const auto lines = screenLines(console.console.screen());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(isReport(lines[0], "Too many files")) << lines[0];
            EXPECT_EQ(exit.status(), console::exitAfterError);
        }
    }
    EXPECT_EQ(namesIn(outside.path()), std::vector<std::string>{"PASSWD"});
    EXPECT_EQ(testing_support::fileBytes(outside.path() / "PASSWD"), "secret");
    EXPECT_EQ(testing_support::fileBytes(drive.path() / "REAL.BAT"), "real");
    EXPECT_TRUE(fs::is_empty(drive.path() / "DOS"));
    EXPECT_TRUE(fs::is_symlink(drive.path() / "ALIAS.BAT"));
}

// A folder swapped with a link to another folder while names are looked up and files opened
// (rename with exchange, over and over): no save ever lands in the other folder.
TEST_F(TextFilesOnHostDisk, AFolderSwappedForALinkNeverLeadsOutOfTheDrive) {
    TemporaryDirectory outside;
    writeFile(outside.path() / "PASSWD", "secret");
    fs::create_directory(drive.path() / "SUB");
    writeFile(drive.path() / "SUB" / "PASSWD", "inside");
    fs::create_directory_symlink(outside.path(), drive.path() / "SWAP");

    std::atomic<bool> stop = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
        const std::string sub = (drive.path() / "SUB").string();
        const std::string swap = (drive.path() / "SWAP").string();
        while (!stop) {
            if (::renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0) {
                ++swaps;
            }
        }
    });
    // On a busy machine the swapping thread may start late, and a run of sessions may each meet
    // the link: the sessions start once it swaps, and go on until some of them saved.
    while (swaps == 0) {
        std::this_thread::yield();
    }
    int saved = 0;
    constexpr int sessions = 150;
    constexpr int mostSessions = 100 * sessions;
    for (int session = 0; session < mostSessions && (session < sessions || saved == 0); ++session) {
        testing_support::ConsoleFixture console;
        ConsoleTextFiles saver(console.console, disk, drive.path().string());
        try {
            if (session % 2 == 0) {
                saver.openOutput("SUB\\PASSWD");
            } else {
                saver.openAppend("SUB\\PASSWD");
            }
            saver.writeText("PROMPT $p$g", false);
            saver.closeAll();
            ++saved;
        } catch (const console::ProgramExit &) {
        }
    }
    stop = true;
    swapper.join();
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(saved, 0);
    EXPECT_EQ(namesIn(outside.path()), std::vector<std::string>{"PASSWD"});
    EXPECT_EQ(testing_support::fileBytes(outside.path() / "PASSWD"), "secret");
}

// Replacing a file gives its name a new file: a hard link to the old one elsewhere keeps the old
// text.
TEST_F(TextFilesOnHostDisk, ReplacingLeavesAHardLinkedFileAlone) {
    TemporaryDirectory outside;
    writeFile(outside.path() / "victim.txt", "keep this");
    fs::create_hard_link(outside.path() / "victim.txt", drive.path() / "HARD.BAT");
    files.openOutput("HARD.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(bytesOfFile(drive.path() / "HARD.BAT"), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(testing_support::fileBytes(outside.path() / "victim.txt"), "keep this");
    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"HARD.BAT"});
}

TEST_F(TextFilesOnHostDisk, AReplacedFileKeepsItsPermissions) {
    const fs::path path = drive.path() / "KEEP.BAT";
    writeFile(path, "old");
    const fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::owner_exec;
    fs::permissions(path, permissions);
    files.openOutput("KEEP.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(bytesOfFile(path), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(fs::status(path).permissions(), permissions);
}

// Replaced by root (under sudo, say), another user's file stays that user's.
TEST_F(TextFilesOnHostDisk, AReplacedFileKeepsItsOwnerWhereTheProgramMayGiveItAway) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const fs::path path = drive.path() / "THEIRS.BAT";
    writeFile(path, "old");
    constexpr uid_t otherUser = 65534;
    constexpr gid_t otherGroup = 65534;
    ASSERT_EQ(::chown(path.c_str(), otherUser, otherGroup), 0);
    files.openOutput("THEIRS.BAT");
    writePrompt(files);
    files.closeAll();

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, otherUser);
    EXPECT_EQ(status.st_gid, otherGroup);
}

// A second designer appending while the first has the file open waits for it and then appends
// after the first one's line; none is lost.
TEST(TextFilesAppendingTogether, TheSecondWaitsAndAppendsAfterTheFirst) {
    TemporaryDirectory drive;
    writeFile(drive.path() / "AUTOEXEC.BAT", bytesOf("ECHO OFF\r\n\x1A"));
    console::PosixFileSystem disk;
    testing_support::ConsoleFixture firstScreen;
    ConsoleTextFiles first(firstScreen.console, disk, drive.path().string());
    first.openAppend("\\AUTOEXEC.BAT");
    first.writeText("PROMPT FIRST", true);

    std::atomic<bool> secondOpened = false;
    std::string secondFailure;
    std::thread second([&] {
        testing_support::ConsoleFixture secondScreen;
        ConsoleTextFiles appender(secondScreen.console, disk, drive.path().string());
        try {
            appender.openAppend("\\AUTOEXEC.BAT");
            secondOpened = true;
            appender.writeText("PROMPT SECOND", false);
            appender.closeAll();
        } catch (const console::ProgramExit &) {
            secondFailure = testing_support::rowText(secondScreen.console.screen(), 1);
        }
    });
    // Time for the second one to reach the file; it must not get it while the first has it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool openedMeanwhile = secondOpened;
    first.closeAll();
    second.join();

    EXPECT_FALSE(openedMeanwhile);
    EXPECT_EQ(secondFailure, "");
    EXPECT_EQ(bytesOfFile(drive.path() / "AUTOEXEC.BAT"),
              inWholeRecords(bytesOf("ECHO OFF\r\nPROMPT FIRST\r\nPROMPT SECOND\x1A")));
}

// Appends "PROMPT APPENDED" to the drive's AUTOEXEC.BAT on a thread of its own; gives the
// report it ended with, if any, once joined.
class AppendOnAThread {
public:
    AppendOnAThread(console::FileSystem &disk, const fs::path &drive)
        : thread_([this, &disk, drive] {
              testing_support::ConsoleFixture screen;
              ConsoleTextFiles appender(screen.console, disk, drive.string());
              try {
                  appender.openAppend("\\AUTOEXEC.BAT");
                  appender.writeText("PROMPT APPENDED", false);
                  appender.closeAll();
              } catch (const console::ProgramExit &) {
                  failure_ = testing_support::rowText(screen.console.screen(), 1);
              }
          }) {}
    std::string joined() {
        thread_.join();
        return failure_;
    }

private:
    std::string failure_;
    std::thread thread_;
};

// A file renamed over while an append waits for its lock (an editor that saves by renaming) is
// not the one DOS reads any more: the append goes into the file that now has the name.
TEST(TextFilesAppendingTogether, AnAppendWaitingWhileTheFileIsRenamedOverGoesIntoTheNewFile) {
    TemporaryDirectory drive;
    const fs::path autoexec = drive.path() / "AUTOEXEC.BAT";
    writeFile(autoexec, bytesOf("ECHO OLD\r\n\x1A"));
    console::PosixFileSystem disk;
    HeldLock holder(autoexec);

    AppendOnAThread appending(disk, drive.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    writeFile(drive.path() / "EDITED.TMP", bytesOf("ECHO NEW\r\n\x1A"));
    fs::rename(drive.path() / "EDITED.TMP", autoexec);
    holder.release();

    EXPECT_EQ(appending.joined(), "");
    EXPECT_EQ(bytesOfFile(autoexec), inWholeRecords(bytesOf("ECHO NEW\r\nPROMPT APPENDED\x1A")));
}

// A designer replacing the file holds the old one until the new one has its name: an append
// meanwhile waits, and then goes into the new file.
TEST(TextFilesAppendingTogether, AnAppendWaitsForAReplacementAndGoesIntoTheNewFile) {
    TemporaryDirectory drive;
    const fs::path autoexec = drive.path() / "AUTOEXEC.BAT";
    writeFile(autoexec, bytesOf("ECHO OLD\r\n\x1A"));
    console::PosixFileSystem disk;
    testing_support::ConsoleFixture replacerScreen;
    ConsoleTextFiles replacer(replacerScreen.console, disk, drive.path().string());
    replacer.openOutput("\\AUTOEXEC.BAT");
    replacer.writeText("ECHO NEW", true);

    AppendOnAThread appending(disk, drive.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    replacer.closeAll();

    EXPECT_EQ(appending.joined(), "");
    EXPECT_EQ(bytesOfFile(autoexec), inWholeRecords(bytesOf("ECHO NEW\r\nPROMPT APPENDED\x1A")));
}

TEST(TextFilesAppendingTogether, AFileLockedTooLongIsWriteProtected) {
    TemporaryDirectory drive;
    const Bytes old = bytesOf("ECHO OFF\r\n\x1A");
    writeFile(drive.path() / "AUTOEXEC.BAT", old);
    console::PosixFileSystem disk(std::chrono::milliseconds(200));
    testing_support::ConsoleFixture firstScreen;
    ConsoleTextFiles first(firstScreen.console, disk, drive.path().string());
    first.openAppend("\\AUTOEXEC.BAT");

    testing_support::ConsoleFixture secondScreen;
    ConsoleTextFiles second(secondScreen.console, disk, drive.path().string());
    const console::ProgramExit exit =
        exitOf(secondScreen.console, [&] { second.openAppend("\\AUTOEXEC.BAT"); });
    EXPECT_EQ(exit.status(), console::exitAfterError);
    const auto lines = screenLines(secondScreen.console.screen());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(isReport(lines[0], "Disk Write Protect")) << lines[0];
    EXPECT_EQ(bytesOfFile(drive.path() / "AUTOEXEC.BAT"), old);
    first.writeText("PROMPT FIRST", false);
    first.closeAll();
    EXPECT_EQ(bytesOfFile(drive.path() / "AUTOEXEC.BAT"),
              inWholeRecords(bytesOf("ECHO OFF\r\nPROMPT FIRST\x1A")));
}

// While another designer holds the file, the break key and an ending signal still end the
// program, as they do anywhere, and the file is left as it was.
TEST(TextFilesAppendingTogether, TheBreakKeyOrASignalEndsTheWaitForTheLock) {
    struct EndCase {
        const char *what;
        std::function<void(ScriptedTerminal &)> end;
        int status;
    };
    const EndCase ends[] = {
        {"break key", [](ScriptedTerminal &terminal) { terminal.typeAheadBreak(); },
         console::exitAfterBreak},
        {"SIGTERM", [](ScriptedTerminal &terminal) { terminal.reportEnding(SIGTERM); },
         console::exitAfterSignalBase + SIGTERM},
    };
    for (const EndCase &endCase : ends) {
        SCOPED_TRACE(endCase.what);
        TemporaryDirectory drive;
        const fs::path autoexec = drive.path() / "AUTOEXEC.BAT";
        const Bytes old = bytesOf("ECHO OFF\r\n\x1A");
        writeFile(autoexec, old);
        console::PosixFileSystem disk;
        testing_support::ConsoleFixture firstScreen;
        ConsoleTextFiles first(firstScreen.console, disk, drive.path().string());
        first.openAppend("\\AUTOEXEC.BAT");

        testing_support::ConsoleFixture secondScreen;
        endCase.end(secondScreen.terminal);
        ConsoleTextFiles second(secondScreen.console, disk, drive.path().string());
        const console::ProgramExit exit =
            exitOf(secondScreen.console, [&] { second.openAppend("\\AUTOEXEC.BAT"); });
        EXPECT_EQ(exit.status(), endCase.status);
        EXPECT_EQ(bytesOfFile(autoexec), old);
        first.closeAll();
    }
}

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
            ConsoleTextFiles files(screen.console, disk, drive.path().string());

            const console::ProgramExit exit = exitOf(screen.console, [&] {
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
            EXPECT_TRUE(testing_support::isSpecialEntry(path, entry));
            EXPECT_TRUE(!reader || reader->receivedNothing());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSpecialEntries, TextFilesOnSpecialEntry,
                         testing_support::everySpecialEntry, testing_support::testNameOf);

// A file-size limit (ulimit -f) stops a write in mid-record. With SIGXFSZ ignored, as the
// program has it, the write fails instead of the program, and that is a full disk.
struct LimitCase {
    const char *what;
    Bytes old;     // the file there before; none: a new file
    bool replaced; // the old file is TEST.BAT, replaced; otherwise AUTOEXEC.BAT, appended to
    rlim_t limit;
    Bytes text;
    Bytes expected;
};

std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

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
    ConsoleTextFiles files(screen.console, disk, drive.string());
    const std::size_t descriptors = openDescriptors();
    try {
        if (limitCase.old.empty() || limitCase.replaced) {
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
        return openDescriptors() != descriptors ? 15 : 0;
    } catch (...) {
        return 16;
    }
}

TEST(TextFilesUnderAFileSizeLimit, AreFullDisksThatLoseNoOldByte) {
    const Bytes old = letters(950) + Bytes{eof};
    const LimitCase cases[] = {
        // The record that holds the old end-of-file byte is cut at byte 1000; the byte is back.
        {"appended", old, false, 1000, bytesOf("   \r\nPROMPT $p$g"), old},
        // A whole record reaches the disk before the limit stops the next: the append is undone.
        {"appended, a record written before the limit", old, false, 1100,
         bytesOf("   \r\nPROMPT ") + letters(300), old},
        // A new file takes its name only once whole: there is none.
        {"new, limit inside the first record", {}, false, 100, letters(200), {}},
        {"new, a record written before the limit", {}, false, 300, letters(400), {}},
        // The new file never takes the old one's name: the old one stays whole.
        {"replaced, limit inside the first record", old, true, 100, letters(200), old},
        {"replaced, a record written before the limit", old, true, 300, letters(400), old},
    };
    for (const LimitCase &limitCase : cases) {
        SCOPED_TRACE(limitCase.what);
        TemporaryDirectory drive;
        const std::string name =
            limitCase.old.empty() || limitCase.replaced ? "TEST.BAT" : "AUTOEXEC.BAT";
        const fs::path file = drive.path() / name;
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
        if (limitCase.old.empty()) {
            EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{});
        } else {
            EXPECT_EQ(bytesOfFile(file), limitCase.expected);
            EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{name});
        }
    }
}

} // namespace
