/*
 * Runs console::PosixFileSystem against real folders and devices and checks both the results it
 * returns and what is left on disk. Each test makes its own disk object and, except for the
 * full-device test, a temporary folder. Names are looked up relative to an open folder handle,
 * which comes from OpenDirectory or from openDrive. The handles that the disk returns belong to
 * the test, which closes them through the disk, while OpenDirectory closes its own. Results are
 * asserted with ok() before value() is used, and expected failures are compared by error().
 */
#include "FifoReader.hpp"
#include "FileBytes.hpp"
#include "FolderNames.hpp"
#include "SpecialEntries.hpp"
#include "TemporaryDirectory.hpp"
#include "TextFileChecks.hpp"
#include "console/files/FileSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace text_file_checks;
using testing_support::bytesOf;
using testing_support::bytesOfFile;
using testing_support::FifoReader;
using testing_support::namesIn;
using testing_support::SpecialEntry;
using testing_support::TemporaryDirectory;

namespace fs = std::filesystem;

// The drive folder, opened; closed when this ends.
struct OpenDirectory {
    // A failed open leaves handle below 0 and is not reported here, so it first shows in the calls
    // that use the handle.
    explicit OpenDirectory(const fs::path &path)
        : handle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenDirectory() {
        if (handle >= 0) {
            ::close(handle);
        }
    }
    // A copy would hold the same descriptor number, and the second destructor would close it
    // again, perhaps after the number had been given to another file.
    OpenDirectory(const OpenDirectory &) = delete;
    OpenDirectory &operator=(const OpenDirectory &) = delete;

    int handle;
};

// The check at the opening itself: an entry put in the place of a file after the name was
// looked up is not written to either.
class PosixFileSystemOnSpecialEntry : public ::testing::TestWithParam<SpecialEntry> {};

TEST_P(PosixFileSystemOnSpecialEntry, OpensNothingButRegularFiles) {
    const SpecialEntry entry = GetParam();
    for (const bool withReader : {false, true}) {
        // Only a FIFO has a second pass; for the other entries a reader would change nothing.
        if (withReader && entry != SpecialEntry::fifo) {
            continue;
        }
        SCOPED_TRACE(std::string(nameOf(entry)) + (withReader ? " with a reader" : ""));
        TemporaryDirectory directory;
        const fs::path path = directory.path() / "ENTRY";
        // Only the null device may fail to be made, as a device node needs root. The skip leaves
        // the whole test, which loses nothing, because that entry has just this one pass.
        if (!testing_support::makeSpecialEntry(path, entry)) {
            ASSERT_EQ(entry, SpecialEntry::nullDevice) << "cannot be made here";
            GTEST_SKIP() << testing_support::deviceNodeNeedsRoot;
        }
        // The reader has to be there before the opens below. A non-blocking open of a FIFO for
        // writing only fails by itself with ENXIO when nobody reads, but succeeds when somebody
        // does, so this pass shows that the entry is refused for its kind.
        const std::unique_ptr<FifoReader> reader =
            withReader ? std::make_unique<FifoReader>(path) : nullptr;
        console::PosixFileSystem disk;
        const OpenDirectory folder(directory.path());
        // Creating fails because the name is taken, whatever kind of entry has it; the two opens
        // after it fail because of the kind.
        EXPECT_EQ(disk.createFile(folder.handle, "ENTRY").error(), EEXIST);
        EXPECT_EQ(disk.openFile(folder.handle, "ENTRY").error(), console::notARegularFile);
        EXPECT_EQ(disk.openForReading(folder.handle, "ENTRY").error(), console::notARegularFile);
        // The refused calls must also leave the entry in place, neither removed nor replaced by a
        // regular file.
        EXPECT_TRUE(testing_support::isSpecialEntry(path, entry));
        EXPECT_TRUE(!reader || reader->receivedNothing());
    }
}

INSTANTIATE_TEST_SUITE_P(AllSpecialEntries, PosixFileSystemOnSpecialEntry,
                         testing_support::everySpecialEntry, testing_support::testNameOf);

TEST(PosixFileSystem, WritingToTheFullDeviceFindsNoRoom) {
    console::PosixFileSystem disk;
    // Opened directly, not through the disk, whose openFile refuses entries that are not regular
    // files. Linux answers each write to this device with ENOSPC.
    const console::FileSystem::Handle handle = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    const Bytes record(console::recordSize, 'x');
    EXPECT_EQ(disk.writeAt(handle, 0, record).error(), ENOSPC);
    // A failed write leaves the handle open, and closing it is still up to the caller.
    EXPECT_TRUE(disk.close(handle).ok());
}

TEST(PosixFileSystem, ReadsWritesAndTruncatesARealFile) {
    TemporaryDirectory directory;
    const fs::path path = directory.path() / "FILE";
    console::PosixFileSystem disk;
    const OpenDirectory folder(directory.path());
    auto created = disk.createFile(folder.handle, "FILE");
    ASSERT_TRUE(created.ok());
    console::FileSystem::Handle handle = created.value();
    // The tail goes in first, at 128 in an empty file, so the bytes before it are a gap that reads
    // as zeros. The head then fills 0 to 3, which leaves 4 + 124 + 4 = 132 bytes.
    ASSERT_TRUE(disk.writeAt(handle, 128, bytesOf("tail")).ok());
    ASSERT_TRUE(disk.writeAt(handle, 0, bytesOf("head")).ok());
    ASSERT_TRUE(disk.sync(handle).ok());
    ASSERT_TRUE(disk.close(handle).ok());
    EXPECT_EQ(bytesOfFile(path), bytesOf("head") + zeros(124) + bytesOf("tail"));
    EXPECT_EQ(disk.createFile(folder.handle, "FILE").error(), EEXIST);

    auto opened = disk.openFile(folder.handle, "FILE");
    ASSERT_TRUE(opened.ok());
    handle = opened.value();
    const auto length = disk.fileLength(handle);
    ASSERT_TRUE(length.ok());
    EXPECT_EQ(length.value(), 132u);
    // Longer than what is left: from 128 to the end at 132 there are 4 bytes, so the read succeeds
    // with a count of 4 and only that part of the buffer is compared.
    std::array<std::uint8_t, 8> buffer{};
    const auto read = disk.readAt(handle, 128, buffer);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), 4u);
    EXPECT_EQ(slice(Bytes(buffer.begin(), buffer.end()), 0, 4), bytesOf("tail"));
    ASSERT_TRUE(disk.truncate(handle, 4).ok());
    ASSERT_TRUE(disk.close(handle).ok());
    EXPECT_EQ(bytesOfFile(path), bytesOf("head"));
    // Opening a missing name reports it and does not create the file.
    EXPECT_EQ(disk.openFile(folder.handle, "MISSING").error(), ENOENT);
}

// A link in a folder is never gone through, neither to a folder nor to a file.
TEST(PosixFileSystem, FollowsNoLinkBelowTheDrive) {
    TemporaryDirectory directory;
    const fs::path drive = directory.path() / "drive";
    const fs::path outside = directory.path() / "outside";
    fs::create_directories(drive / "SUB");
    fs::create_directories(outside);
    testing_support::writeFile(outside / "PASSWD", "secret");
    fs::create_directory_symlink(outside, drive / "LINKDIR");
    fs::create_symlink(outside / "PASSWD", drive / "LINK.BAT");
    console::PosixFileSystem disk;
    const auto root = disk.openDrive(drive.string());
    ASSERT_TRUE(root.ok());
    const OpenDirectory keep(drive);

    const auto sub = disk.openFolder(root.value(), "SUB");
    ASSERT_TRUE(sub.ok());
    EXPECT_TRUE(disk.close(sub.value()).ok());
    // The link's target exists and is a folder, so this fails because of the link and not because
    // of a missing folder.
    EXPECT_FALSE(disk.openFolder(root.value(), "LINKDIR").ok());
    // The kind is that of the link itself, not of what it points to.
    EXPECT_EQ(disk.entryKind(root.value(), "LINKDIR"), console::EntryKind::symbolicLink);
    EXPECT_EQ(disk.entryKind(root.value(), "LINK.BAT"), console::EntryKind::symbolicLink);
    EXPECT_EQ(disk.entryKind(root.value(), "SUB"), console::EntryKind::directory);
    EXPECT_EQ(disk.openFile(root.value(), "LINK.BAT").error(), console::notARegularFile);
    EXPECT_EQ(disk.openForReading(root.value(), "LINK.BAT").error(), console::notARegularFile);
    // A link counts as a taken name, so nothing is created through it either.
    EXPECT_EQ(disk.createFile(root.value(), "LINK.BAT").error(), EEXIST);
    EXPECT_EQ(testing_support::fileBytes(outside / "PASSWD"), "secret");
    EXPECT_TRUE(disk.close(root.value()).ok());
}

TEST(PosixFileSystem, ANewFileHasNoNameUntilItIsLinkedInOrRenamedOver) {
    TemporaryDirectory directory;
    testing_support::writeFile(directory.path() / "OLD.BAT", "old text");
    // A second name for the old file: it still reads "old text" at the end only if the replacement
    // puts another file under OLD.BAT instead of writing into the old one.
    fs::create_hard_link(directory.path() / "OLD.BAT", directory.path() / "other");
    console::PosixFileSystem disk;
    const OpenDirectory folder(directory.path());
    auto replacing = disk.createNewFile(folder.handle);
    auto linking = disk.createNewFile(folder.handle);
    ASSERT_TRUE(replacing.ok() && linking.ok());
    ASSERT_TRUE(disk.writeAt(replacing.value().handle, 0, bytesOf("new")).ok());
    ASSERT_TRUE(disk.writeAt(linking.value().handle, 0, bytesOf("linked")).ok());
    const std::vector<std::string> before{"OLD.BAT", "other"};
    // Both new files already hold bytes here, yet the folder still lists only the two old names.
    EXPECT_EQ(namesIn(directory.path()), before);

    // Linking never replaces a taken name. The failed attempt does not use up the new file, which
    // the next call links under a free name.
    EXPECT_EQ(disk.linkNewFile(folder.handle, linking.value(), "OLD.BAT").error(), EEXIST);
    ASSERT_TRUE(disk.linkNewFile(folder.handle, linking.value(), "NEW.BAT").ok());
    ASSERT_TRUE(disk.replaceWithNewFile(folder.handle, replacing.value(), "OLD.BAT").ok());
    EXPECT_TRUE(disk.close(replacing.value().handle).ok());
    EXPECT_TRUE(disk.close(linking.value().handle).ok());
    EXPECT_EQ(testing_support::fileBytes(directory.path() / "OLD.BAT"), "new");
    EXPECT_EQ(testing_support::fileBytes(directory.path() / "NEW.BAT"), "linked");
    EXPECT_EQ(testing_support::fileBytes(directory.path() / "other"), "old text");
    // No temporary name may be left over from the replacement.
    const std::vector<std::string> after{"NEW.BAT", "OLD.BAT", "other"};
    EXPECT_EQ(namesIn(directory.path()), after);
}

TEST(PosixFileSystem, ANewFileNeverLinkedInLeavesNothing) {
    TemporaryDirectory directory;
    console::PosixFileSystem disk;
    const OpenDirectory folder(directory.path());
    auto created = disk.createNewFile(folder.handle);
    ASSERT_TRUE(created.ok());
    ASSERT_TRUE(disk.writeAt(created.value().handle, 0, bytesOf("text")).ok());
    // Discarding does not close the handle, so the close that follows must still succeed.
    disk.discardNewFile(folder.handle, created.value());
    EXPECT_TRUE(disk.close(created.value().handle).ok());
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{});
}

TEST(PosixFileSystem, ALockHeldElsewhereIsWaitedForThenRefused) {
    TemporaryDirectory directory;
    testing_support::writeFile(directory.path() / "LOCKED", "text");
    // A short wait, so that the refused lock below does not hold up the test.
    console::PosixFileSystem disk(std::chrono::milliseconds(100));
    const OpenDirectory folder(directory.path());
    // The file is opened twice because the lock belongs to the open file and not to the process:
    // the second handle is refused although the same process holds the first.
    const auto first = disk.openFile(folder.handle, "LOCKED");
    const auto second = disk.openFile(folder.handle, "LOCKED");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_TRUE(disk.lockFile(first.value(), disk.lockDeadlineFromNow()).ok());
    EXPECT_EQ(disk.lockFile(second.value(), disk.lockDeadlineFromNow()).error(),
              console::fileLockedElsewhere);
    // Closing the first handle gives up its lock. The second handle stayed usable after its
    // refusal and now gets the lock, with a fresh deadline because the earlier one has passed.
    EXPECT_TRUE(disk.close(first.value()).ok());
    EXPECT_TRUE(disk.lockFile(second.value(), disk.lockDeadlineFromNow()).ok());
    EXPECT_TRUE(disk.close(second.value()).ok());
}

} // namespace
