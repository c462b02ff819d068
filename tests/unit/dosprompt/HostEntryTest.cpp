/*
 * Checks the words that say why a name gives no file to read, and that there are none when the
 * name is a file or does not exist. The fixture builds a drive with a directory, a FIFO, a socket
 * and several links, plus a second directory outside it for links to lead to. DOS names go through
 * refused(), which opens that drive anew for each call. Host paths go straight to
 * dosprompt::refusedHostEntry, which judges links by where they lead.
 */
#include "dosprompt/HostEntry.hpp"

#include "FileBytes.hpp"
#include "OpenedDrive.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TemporaryDirectory;

// A drive with one entry of each kind that is no file, and a file.
class RefusedEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::writeFile(root() / "Games" / "PLAY.BAT", "PROMPT $g\r\n");
        testing_support::writeFile(outside.path() / "SECRET.BAT", "PROMPT $g\r\n");
        ASSERT_EQ(::mkfifo((root() / "pipe.bat").c_str(), 0600), 0);
        fs::create_symlink(outside.path() / "SECRET.BAT", root() / "OUT.BAT");
        fs::create_symlink(outside.path(), root() / "AWAY");
        // A link can be made to a name that does not exist, which is what this one is for.
        fs::create_symlink("nothing-here", root() / "GONE.BAT");
        // A relative target is looked up from the link's own directory, so this link stays on the
        // drive.
        fs::create_symlink("Games", root() / "HERE");
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (root() / "SOCKET.BAT").string();
        // Strictly less, to leave room for the closing null that the zeroed address already holds.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        // Binding is what makes SOCKET.BAT appear in the directory.
        ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT ends SetUp early, and socket_ is still -1 if that came
        // before the socket was made.
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }

    const fs::path &root() const { return drive.path(); }
    std::optional<std::string> refused(const char *dosName) const {
        console::PosixFileSystem fileSystem;
        return dosprompt::refusedEntry(testing_support::openedDrive(fileSystem, root().string()),
                                       dosName);
    }

    TemporaryDirectory drive;
    TemporaryDirectory outside;
    int socket_ = -1;
};

TEST_F(RefusedEntryTest, SaysWhatStandsWhereTheNameGivesNoFile) {
    // The names differ in case from the host's entries, and one starts with a backslash: neither
    // may change the answer.
    EXPECT_EQ(refused("GAMES"), "is a directory, not a file");
    EXPECT_EQ(refused("\\PIPE.BAT"), "is a FIFO, not a file");
    EXPECT_EQ(refused("socket.bat"), "is a socket, not a file");
    EXPECT_EQ(refused("OUT.BAT"), "is a link that leads outside drive C:");
    EXPECT_EQ(refused("AWAY\\SECRET.BAT"), "leads outside drive C: through a link");
    EXPECT_EQ(refused("GONE.BAT"), "is a link that leads nowhere");
    // The drive follows no link, not even one that stays on it.
    EXPECT_EQ(refused("HERE"), "is a link, and links on drive C: are not followed");
    EXPECT_EQ(refused("HERE\\PLAY.BAT"),
              "leads through a link, and links on drive C: are not followed");
}

TEST_F(RefusedEntryTest, NothingForAFileAMissingNameOrABadName) {
    EXPECT_EQ(refused("GAMES\\PLAY.BAT"), std::nullopt);
    EXPECT_EQ(refused("MISSING.BAT"), std::nullopt);
    EXPECT_EQ(refused("GAMES\\MISSING\\X.BAT"), std::nullopt);
    // A file used as a directory counts as a missing name, not as a refused entry.
    EXPECT_EQ(refused("GAMES\\PLAY.BAT\\X.BAT"), std::nullopt);
    EXPECT_EQ(refused("A*B.BAT"), std::nullopt);
}

TEST_F(RefusedEntryTest, AHostPathIsTakenAsItIs) {
    const auto refusedHost = [](const fs::path &path) {
        return dosprompt::refusedHostEntry(path.string());
    };
    EXPECT_EQ(refusedHost(root()), "is a directory, not a file");
    EXPECT_EQ(refusedHost(root() / "pipe.bat"), "is a FIFO, not a file");
    EXPECT_EQ(refusedHost(root() / "SOCKET.BAT"), "is a socket, not a file");
    EXPECT_EQ(refusedHost(root() / "GONE.BAT"), "is a link that leads nowhere");
    // On the drive a link is refused as a link; here it is followed, so AWAY is the directory it
    // leads to and OUT.BAT, which leads to a file, gives nothing.
    EXPECT_EQ(refusedHost(root() / "AWAY"), "is a directory, not a file");
    EXPECT_EQ(refusedHost("/dev/null"), "is a device, not a file");
    EXPECT_EQ(refusedHost(root() / "OUT.BAT"), std::nullopt);
    EXPECT_EQ(refusedHost(root() / "missing"), std::nullopt);
}

// Only where the test may make a device node.
TEST_F(RefusedEntryTest, ADeviceOnTheDrive) {
    // Making a device node usually needs privileges, so failure here skips the test instead of
    // failing it.
    if (::mknod((root() / "DEVICE.BAT").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    EXPECT_EQ(refused("DEVICE.BAT"), "is a device, not a file");
}

} // namespace
