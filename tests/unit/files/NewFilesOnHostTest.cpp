#include "ConsoleFixture.hpp"
#include "FileBytes.hpp"
#include "FolderNames.hpp"
#include "HeldLock.hpp"
#include "OpenedDrive.hpp"
#include "ScreenText.hpp"
#include "TemporaryDirectory.hpp"
#include "TextFileChecks.hpp"
#include "console/files/TextFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace text_file_checks;
using testing_support::bytesOf;
using testing_support::bytesOfFile;
using testing_support::exitOf;
using testing_support::HeldLock;
using testing_support::inWholeRecords;
using testing_support::namesIn;
using testing_support::TemporaryDirectory;
using testing_support::writeFile;

namespace fs = std::filesystem;

// The drive is the folder that was opened at the start: swapped for a link to another folder
// afterwards, it still gets the saved file, and the path shown is the one it was opened at.
TEST(DriveHeldFromTheStart, ADriveSwappedForALinkStillGetsTheFile) {
    TemporaryDirectory parent;
    const fs::path drive = parent.path() / "w";
    const fs::path outside = parent.path() / "outside";
    fs::create_directory(drive);
    fs::create_directory(outside);
    console::PosixFileSystem disk;
    testing_support::ConsoleFixture screen;
    ConsoleTextFiles files(screen.console, disk, drive.string());

    fs::rename(drive, parent.path() / "w.old");
    fs::create_directory_symlink(outside, drive);
    files.openOutput("TEST.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(namesIn(outside), std::vector<std::string>{});
    EXPECT_EQ(bytesOfFile(parent.path() / "w.old" / "TEST.BAT"),
              bytesOf("PROMPT $p$g\x1A") + zeros(116));
    ASSERT_TRUE(files.savedHostPath().has_value());
    EXPECT_EQ(*files.savedHostPath(), (fs::canonical(parent.path()) / "w" / "TEST.BAT").string());
}

// "a/link/.." is where the system takes it: the parent of the link's target, not "a".
TEST(DriveHeldFromTheStart, ADotDotAfterALinkIsResolvedAsTheSystemDoes) {
    TemporaryDirectory parent;
    fs::create_directories(parent.path() / "a");
    fs::create_directories(parent.path() / "b" / "c");
    fs::create_directory_symlink(parent.path() / "b" / "c", parent.path() / "a" / "link");
    console::PosixFileSystem disk;
    const console::DosDrive drive =
        testing_support::openedDrive(disk, (parent.path() / "a" / "link" / "..").string());
    EXPECT_EQ(drive.hostPath(), fs::canonical(parent.path() / "b").string());

    testing_support::ConsoleFixture screen;
    console::TextFiles files(screen.console, screen.console, drive);
    files.openOutput("TEST.BAT");
    files.closeAll();
    EXPECT_EQ(namesIn(parent.path() / "b"), (std::vector<std::string>{"TEST.BAT", "c"}));
    EXPECT_EQ(namesIn(parent.path() / "a"), std::vector<std::string>{"link"});
}

// Saves the line to the named file of the drive in a child process, which then exits; the
// child's id (below 0 where there is none).
pid_t saveInAChild(const fs::path &drive, const std::string &name, const std::string &line) {
    const pid_t child = ::fork();
    if (child == 0) {
        testing_support::ConsoleFixture screen;
        console::PosixFileSystem disk;
        ConsoleTextFiles files(screen.console, disk, drive.string());
        try {
            files.openOutput(name);
            files.writeText(line, false);
            files.closeAll();
        } catch (...) {
        }
        ::_exit(0);
    }
    return child;
}

// The new file has no name while the replacement waits for the old one's lock: nothing but the
// old file is ever in the folder, and a replacement killed while it waits leaves nothing behind.
TEST(NewFilesWithoutANameUntilWhole, AReplacementWaitingForTheLockShowsNoTemporaryFile) {
    TemporaryDirectory drive;
    const fs::path old = drive.path() / "OLD.BAT";
    const Bytes oldBytes = bytesOf("ECHO OLD\r\n\x1A");
    writeFile(old, oldBytes);
    HeldLock holder(old);

    const pid_t child = saveInAChild(drive.path(), "OLD.BAT", "PROMPT NEW");
    ASSERT_GE(child, 0);
    // However long the child takes to get to the lock, nothing but the old file shows meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    std::vector<std::string> seen = namesIn(drive.path());
    while (std::chrono::steady_clock::now() < until &&
           seen == std::vector<std::string>{"OLD.BAT"}) {
        seen = namesIn(drive.path());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(seen, std::vector<std::string>{"OLD.BAT"});
    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"OLD.BAT"});
    EXPECT_EQ(bytesOfFile(old), oldBytes);
}

// A designer killed at any moment of a save leaves the name holding the old text, nothing, or
// the whole new text: new files and replacements alike, killed after a delay that moves through
// the save from one run to the next. A kill between the two calls that put a replacement in
// place (the new file linked under a temporary name, then renamed over) leaves the whole new
// file under that name, and the next replacement in the folder removes it.
TEST(NewFilesWithoutANameUntilWhole, AKillAtAnyMomentLeavesTheOldFileOrTheWholeNewOne) {
    const Bytes newBytes = inWholeRecords(bytesOf("PROMPT ") + letters(400) + Bytes{eof});
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "new");
        const Bytes oldBytes = inWholeRecords(bytesOf("ECHO OLD\r\n"));
        for (int run = 0; run < 40; ++run) {
            TemporaryDirectory drive;
            const fs::path path = drive.path() / "TEST.BAT";
            if (replacing) {
                writeFile(path, oldBytes);
            }
            const pid_t child =
                saveInAChild(drive.path(), "TEST.BAT", "PROMPT " + textOf(letters(400)));
            ASSERT_GE(child, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(50 * run));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            std::vector<std::string> names = namesIn(drive.path());
            if (names.size() == 2 && names[0].starts_with(".prompt-designer-")) {
                EXPECT_EQ(bytesOfFile(drive.path() / names[0]), newBytes) << "run " << run;
                names.erase(names.begin());
            }
            if (names.empty()) {
                EXPECT_FALSE(replacing) << "run " << run << ": the old file is gone";
                continue;
            }
            ASSERT_EQ(names, std::vector<std::string>{"TEST.BAT"}) << "run " << run;
            const Bytes now = bytesOfFile(path);
            EXPECT_TRUE(now == newBytes || (replacing && now == oldBytes))
                << "run " << run << ": " << now.size() << " bytes";
            testing_support::ConsoleFixture screen;
            console::PosixFileSystem disk;
            ConsoleTextFiles next(screen.console, disk, drive.path().string());
            next.openOutput("TEST.BAT");
            next.closeAll();
            EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"TEST.BAT"})
                << "run " << run << ": after the next replacement";
        }
    }
}

// The access control list as the kernel stores it in system.posix_acl_access: a version, then
// one entry (tag, permissions, id) each for the owner, one named user, the group, the mask and
// the others.
std::vector<std::uint8_t> aclGivingUserReadAndWrite(std::uint32_t user) {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint16_t userObject = 0x01, namedUser = 0x02, groupObject = 0x04, mask = 0x10,
                            other = 0x20;
    constexpr std::uint32_t noId = 0xFFFFFFFF;
    const Entry acl[] = {{userObject, 6, noId},
                         {namedUser, 6, user},
                         {groupObject, 4, noId},
                         {mask, 6, noId},
                         {other, 4, noId}};
    std::vector<std::uint8_t> bytes(4 + sizeof acl);
    const std::uint32_t version = 2;
    std::memcpy(bytes.data(), &version, 4);
    std::memcpy(bytes.data() + 4, acl, sizeof acl);
    return bytes;
}

std::vector<std::uint8_t> attribute(const fs::path &path, const char *name) {
    std::vector<std::uint8_t> value(256);
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
}

TEST(NewFilesWithoutANameUntilWhole, AReplacedFileKeepsItsAccessControlListAndAttributes) {
    TemporaryDirectory drive;
    const fs::path path = drive.path() / "SHARED.BAT";
    writeFile(path, "old");
    const std::vector<std::uint8_t> acl = aclGivingUserReadAndWrite(1);
    const std::string note = "kept";
    if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) != 0) {
        GTEST_SKIP() << "this file system keeps no access control lists or user attributes: "
                     << std::strerror(errno);
    }
    const std::vector<std::uint8_t> aclBefore = attribute(path, "system.posix_acl_access");
    const fs::perms permissions = fs::status(path).permissions();
    console::PosixFileSystem disk;
    testing_support::ConsoleFixture screen;
    ConsoleTextFiles files(screen.console, disk, drive.path().string());
    files.openOutput("SHARED.BAT");
    writePrompt(files);
    files.closeAll();

    EXPECT_EQ(bytesOfFile(path), bytesOf("PROMPT $p$g\x1A") + zeros(116));
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(attribute(path, "user.note"), std::vector<std::uint8_t>(note.begin(), note.end()));
    EXPECT_EQ(fs::status(path).permissions(), permissions);
}

// Two designers appending to an AUTOEXEC.BAT that does not exist: the one that finishes second
// appends to the file the first made, and neither removes the other's line, also when one of
// them ends before it has finished.
TEST(NewFilesWithoutANameUntilWhole, TwoDesignersMakingTheSameFileKeepBothLines) {
    for (const bool firstFinishes : {true, false}) {
        SCOPED_TRACE(firstFinishes ? "both finish" : "the first ends unfinished");
        TemporaryDirectory drive;
        console::PosixFileSystem disk;
        testing_support::ConsoleFixture firstScreen;
        testing_support::ConsoleFixture secondScreen;
        {
            ConsoleTextFiles first(firstScreen.console, disk, drive.path().string());
            first.openAppend("\\AUTOEXEC.BAT");
            first.writeText("   ", true);
            first.writeText("PROMPT FIRST", false);

            ConsoleTextFiles second(secondScreen.console, disk, drive.path().string());
            second.openAppend("\\AUTOEXEC.BAT");
            second.writeText("   ", true);
            second.writeText("PROMPT SECOND", false);
            second.closeAll();
            if (firstFinishes) {
                first.closeAll();
            }
        }
        const Bytes secondLine = bytesOf("   \r\nPROMPT SECOND");
        EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"AUTOEXEC.BAT"});
        EXPECT_EQ(bytesOfFile(drive.path() / "AUTOEXEC.BAT"),
                  firstFinishes ? inWholeRecords(secondLine + bytesOf("   \r\nPROMPT FIRST\x1A"))
                                : inWholeRecords(secondLine + Bytes{eof}));
    }
}

// Two designers saving the same new name with P: the second to finish replaces the first's file
// as it replaces any existing file.
TEST(NewFilesWithoutANameUntilWhole, TheSecondOfTwoMakingTheSameNameReplacesTheFirst) {
    TemporaryDirectory drive;
    console::PosixFileSystem disk;
    testing_support::ConsoleFixture firstScreen;
    testing_support::ConsoleFixture secondScreen;
    ConsoleTextFiles first(firstScreen.console, disk, drive.path().string());
    first.openOutput("NEW.BAT");
    first.writeText("PROMPT FIRST", false);
    ConsoleTextFiles second(secondScreen.console, disk, drive.path().string());
    second.openOutput("NEW.BAT");
    second.writeText("PROMPT SECOND", false);
    second.closeAll();
    first.closeAll();

    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"NEW.BAT"});
    EXPECT_EQ(bytesOfFile(drive.path() / "NEW.BAT"), inWholeRecords(bytesOf("PROMPT FIRST\x1A")));
    EXPECT_EQ(first.savedHostPath(), second.savedHostPath());
}

// An append waiting for its lock follows the file however often it is renamed over while the
// wait lasts: each time it opens the file that has the name again.
TEST(NewFilesWithoutANameUntilWhole, AWaitingAppendFollowsEveryRenameWhileTheWaitLasts) {
    TemporaryDirectory drive;
    const fs::path autoexec = drive.path() / "AUTOEXEC.BAT";
    writeFile(autoexec, bytesOf("ECHO 0\r\n\x1A"));
    auto holder = std::make_unique<HeldLock>(autoexec);
    console::PosixFileSystem disk;
    std::string failure;
    std::thread appending([&] {
        testing_support::ConsoleFixture screen;
        ConsoleTextFiles appender(screen.console, disk, drive.path().string());
        try {
            appender.openAppend("\\AUTOEXEC.BAT");
            appender.writeText("PROMPT APPENDED", false);
            appender.closeAll();
        } catch (const console::ProgramExit &) {
            failure = testing_support::rowText(screen.console.screen(), 1);
        }
    });
    constexpr int renames = 6;
    for (int rename = 1; rename <= renames; ++rename) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const fs::path edited = drive.path() / "EDITED.TMP";
        writeFile(edited, bytesOf("ECHO " + std::to_string(rename) + "\r\n\x1A"));
        auto next = std::make_unique<HeldLock>(edited);
        fs::rename(edited, autoexec);
        holder = std::move(next);
    }
    holder.reset();
    appending.join();

    EXPECT_EQ(failure, "");
    EXPECT_EQ(bytesOfFile(autoexec), inWholeRecords(bytesOf("ECHO " + std::to_string(renames) +
                                                            "\r\nPROMPT APPENDED\x1A")));
}

} // namespace
