/*
 * Checks WindowsFileSystem on real files in a temporary folder that stands for the drive. The
 * fixture opens that folder, and the tests reach files by name below its handle, getting back
 * results that hold either a value or an errno code. A new file is made under a temporary name,
 * written through its handle, and then either replaces an existing file or takes a free name.
 * Handles stay open until closed, and the tests rely on that: an open handle keeps a lock, or
 * keeps a folder from being renamed.
 */
#include "console/windows/WindowsFileSystem.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using console::FileSystem;
using console::WindowsFileSystem;
namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(const std::string &text) {
    return {text.begin(), text.end()};
}

// A fresh folder in the temporary folder, its drive opened; removed with all it holds at the
// end.
class WindowsFileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() /
               ("prompt-designer-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a run that was cut short may have left a folder of this
        // name.
        fs::remove_all(root);
        fs::create_directories(root);
        auto opened = files.openDrive(root.string());
        ASSERT_TRUE(opened.ok()) << "error " << opened.error();
        drive = opened.value();
    }
    // The drive is closed first, since a folder held open can resist removal. The error code
    // overload keeps a failed removal from throwing.
    void TearDown() override {
        (void)files.close(drive);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The handle comes back open and the caller must close it; a test that only needs the file to
    // exist closes it at once.
    FileSystem::Handle created(const std::string &name, const std::string &text) {
        auto file = files.createFile(drive, name);
        EXPECT_TRUE(file.ok()) << name << ": error " << file.error();
        const auto bytes = bytesOf(text);
        EXPECT_TRUE(files.writeAt(file.value(), 0, bytes).ok());
        return file.value();
    }

    // Reads from offset 0 whatever was read or written before, and gives at most 4096 bytes, cut
    // to the count that was read.
    std::string read(FileSystem::Handle handle) {
        std::vector<std::uint8_t> buffer(4096);
        auto got = files.readAt(handle, 0, buffer);
        EXPECT_TRUE(got.ok()) << "error " << got.error();
        return std::string(buffer.begin(), buffer.begin() + static_cast<long>(got.value()));
    }

    WindowsFileSystem files{std::chrono::milliseconds(100)};
    fs::path root;
    FileSystem::Handle drive = -1;
};

TEST_F(WindowsFileSystemTest, AFileIsWrittenReadTruncatedAndNeverMadeTwice) {
    const auto file = created("A.BAT", "PROMPT $p$g\r\n");
    EXPECT_EQ(read(file), "PROMPT $p$g\r\n");
    // Six letters, a space, the four characters of $p$g and the line end make 13 bytes; cutting to
    // 6 leaves "PROMPT".
    EXPECT_EQ(files.fileLength(file).value(), 13u);
    EXPECT_TRUE(files.truncate(file, 6).ok());
    EXPECT_TRUE(files.sync(file).ok());
    EXPECT_EQ(read(file), "PROMPT");
    EXPECT_EQ(files.createFile(drive, "A.BAT").error(), EEXIST);
    EXPECT_TRUE(files.close(file).ok());
    auto again = files.openForReading(drive, "a.bat");
    ASSERT_TRUE(again.ok()) << "names are case-blind on Windows";
    EXPECT_EQ(read(again.value()), "PROMPT");
    EXPECT_TRUE(files.close(again.value()).ok());
}

// A failed listing gives an empty list besides the failure, so value() is not asked of an error.
// Callers compare the whole list, order included.
std::vector<std::string> namesIn(WindowsFileSystem &files, FileSystem::Handle folder) {
    auto names = files.listFolder(folder);
    EXPECT_TRUE(names.ok()) << "error " << names.error();
    return names.ok() ? names.value() : std::vector<std::string>{};
}

// The old file is held open (and locked) while the new one takes its name.
TEST_F(WindowsFileSystemTest, ANewFileReplacesTheOldOneInOneStep) {
    const auto old = created("AUTOEXEC.BAT", "old");
    ASSERT_TRUE(files.lockFile(old, files.lockDeadlineFromNow()).ok());
    auto made = files.createNewFile(drive);
    ASSERT_TRUE(made.ok()) << "error " << made.error();
    // A copy of its own, because giving the file its name changes it: temporaryName is emptied
    // once the new name is taken.
    console::NewFile file = made.value();
    EXPECT_EQ(file.temporaryName.front(), '.');
    EXPECT_TRUE(files.writeAt(file.handle, 0, bytesOf("new")).ok());
    // Done before the replacement, so that the name does not lead to a file still lacking the old
    // one's permissions.
    const auto copied = files.copyPermissions(old, file.handle);
    EXPECT_TRUE(copied.ok()) << "error " << copied.error();
    // stillNamed asks whether the name leads to the very file behind the handle, not just whether
    // the name exists: after the replacement it is false for the old file, though that is still
    // open.
    EXPECT_TRUE(files.stillNamed(drive, "AUTOEXEC.BAT", old));
    const auto replaced = files.replaceWithNewFile(drive, file, "AUTOEXEC.BAT");
    ASSERT_TRUE(replaced.ok()) << "error " << replaced.error();
    EXPECT_TRUE(file.temporaryName.empty());
    EXPECT_FALSE(files.stillNamed(drive, "AUTOEXEC.BAT", old));
    EXPECT_TRUE(files.stillNamed(drive, "AUTOEXEC.BAT", file.handle));
    EXPECT_TRUE(files.close(old).ok());
    EXPECT_TRUE(files.close(file.handle).ok());
    EXPECT_EQ(namesIn(files, drive), std::vector<std::string>{"AUTOEXEC.BAT"});
    auto again = files.openForReading(drive, "AUTOEXEC.BAT");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(read(again.value()), "new");
    (void)files.close(again.value());
}

TEST_F(WindowsFileSystemTest, ANewFileTakesAFreeNameOnlyAndLeavesNothingBehindOtherwise) {
    (void)files.close(created("TAKEN.BAT", "x"));
    auto made = files.createNewFile(drive);
    ASSERT_TRUE(made.ok());
    console::NewFile file = made.value();
    // Unlike replaceWithNewFile, linkNewFile must refuse a name that is taken; the new file then
    // keeps its temporary name.
    EXPECT_EQ(files.linkNewFile(drive, file, "TAKEN.BAT").error(), EEXIST);
    EXPECT_FALSE(file.temporaryName.empty());
    // Closed without a name, it is gone, whatever ended the program.
    EXPECT_TRUE(files.close(file.handle).ok());
    EXPECT_EQ(namesIn(files, drive), std::vector<std::string>{"TAKEN.BAT"});

    auto second = files.createNewFile(drive);
    ASSERT_TRUE(second.ok());
    console::NewFile named = second.value();
    EXPECT_TRUE(files.writeAt(named.handle, 0, bytesOf("PROMPT")).ok());
    EXPECT_TRUE(files.linkNewFile(drive, named, "NEW.BAT").ok());
    EXPECT_TRUE(files.close(named.handle).ok());
    EXPECT_EQ(namesIn(files, drive), (std::vector<std::string>{"NEW.BAT", "TAKEN.BAT"}));
}

TEST_F(WindowsFileSystemTest, AFileLockedByAnotherDesignerIsWaitedForThenRefused) {
    const auto first = created("AUTOEXEC.BAT", "x");
    // A second handle on the same file plays the other designer, so one process is enough to meet
    // the lock.
    auto second = files.openFile(drive, "AUTOEXEC.BAT");
    ASSERT_TRUE(second.ok());
    ASSERT_TRUE(files.lockFile(first, files.lockDeadlineFromNow()).ok());
    int waits = 0;
    // The callback counts the waits, which shows that the refusal came after waiting and not at
    // once.
    EXPECT_EQ(files.lockFile(second.value(), files.lockDeadlineFromNow(), [&] { ++waits; }).error(),
              console::fileLockedElsewhere);
    EXPECT_GT(waits, 0);
    // The lock keeps other designers out, not readers.
    EXPECT_EQ(read(second.value()), "x");
    (void)files.close(first);
    // Closing the first handle gave up its lock, so the same request now succeeds.
    EXPECT_TRUE(files.lockFile(second.value(), files.lockDeadlineFromNow()).ok());
    (void)files.close(second.value());
}

TEST_F(WindowsFileSystemTest, FoldersAndFilesAreNotTakenForEachOther) {
    fs::create_directory(root / "DOS");
    EXPECT_EQ(files.openFile(drive, "DOS").error(), EISDIR);
    EXPECT_EQ(files.entryKind(drive, "DOS"), console::EntryKind::directory);
    (void)files.close(created("A.BAT", ""));
    EXPECT_EQ(files.openFolder(drive, "A.BAT").error(), ENOTDIR);
    auto folder = files.openFolder(drive, "dos");
    ASSERT_TRUE(folder.ok());
    // "." must open the folder itself, which the equal paths show.
    auto itself = files.openFolder(folder.value(), ".");
    ASSERT_TRUE(itself.ok());
    EXPECT_EQ(files.folderPath(itself.value()).value(), files.folderPath(folder.value()).value());
    // The parent exists, yet it is reported as missing: names must not lead out of the folder they
    // are looked up in. The same goes for "..\\X" below, where X was just made in the drive.
    EXPECT_EQ(files.openFolder(folder.value(), "..").error(), ENOENT);
    (void)files.close(itself.value());
    (void)files.close(created("X", ""));
    EXPECT_EQ(files.openFile(folder.value(), "..\\X").error(), ENOENT);
    (void)files.close(folder.value());
}

// While the program holds a folder, it stays the folder the names below it lead to.
TEST_F(WindowsFileSystemTest, AFolderHeldOpenCannotBeRenamed) {
    fs::create_directory(root / "DOS");
    auto folder = files.openFolder(drive, "DOS");
    ASSERT_TRUE(folder.ok());
    const fs::path from = root / "DOS";
    const fs::path to = root / "OLD";
    EXPECT_FALSE(MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), 0));
    (void)files.close(folder.value());
    // The same call as before, now successful, shows that the open handle was what stopped the
    // first.
    EXPECT_TRUE(MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), 0));
}

} // namespace
