// A host file rewritten whole on the real file system: the new bytes under its name, its
// permissions kept, a link to it left a link, nothing left beside it.
#include "console/HostFileRewrite.hpp"
#include "ConsoleFixture.hpp"
#include "FileBytes.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/xattr.h>

namespace {

using testing_support::exitOf;
using testing_support::fileBytes;
using testing_support::writeFile;

class HostFileRewriteTest : public ::testing::Test, protected testing_support::ConsoleFixture {
protected:
    // Rewrites the file with the bytes appended to its own.
    console::ProgramExit rewriteAppending(const std::filesystem::path &path,
                                          const std::string &added) {
        console::HostFileRewrite file(console, console, fileSystem, path.string());
        return exitOf(console, [&] {
            file.rewrite(1024, [&](std::string_view old) {
                return std::variant<std::string, console::ErrorCode>(std::string(old) + added);
            });
            savedPath = file.savedHostPath();
            console.endProgram();
        });
    }

    testing_support::TemporaryDirectory directory{"rewrite"};
    console::PosixFileSystem fileSystem;
    std::optional<std::string> savedPath;
};

TEST_F(HostFileRewriteTest, TheNewBytesTakeTheNameWithTheOldPermissions) {
    const auto path = directory.path() / "dosbox-x.conf";
    writeFile(path, "[autoexec]\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    EXPECT_EQ(rewriteAppending(path, "c:\n").status(), console::exitNormal);
    EXPECT_EQ(fileBytes(path), "[autoexec]\nc:\n");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(savedPath, path.string());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// The attributes a file carries beside its bytes go with it, as with every replaced file.
TEST_F(HostFileRewriteTest, TheFilesExtendedAttributesStay) {
    const auto path = directory.path() / "dosbox-x.conf";
    writeFile(path, "[autoexec]\n");
    const std::string note = "mine";
    if (::setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes: " << std::strerror(errno);
    }
    EXPECT_EQ(rewriteAppending(path, "c:\n").status(), console::exitNormal);
    EXPECT_EQ(fileBytes(path), "[autoexec]\nc:\n");
    std::string kept(16, '\0');
    const ssize_t size = ::getxattr(path.c_str(), "user.note", kept.data(), kept.size());
    kept.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    EXPECT_EQ(kept, note);
}

// A configuration kept elsewhere and linked into place (as with a folder of dotfiles): the
// file the link leads to gets the bytes, and the link stays.
TEST_F(HostFileRewriteTest, ALinkedFileIsRewrittenWhereItIsAndTheLinkStays) {
    std::filesystem::create_directory(directory.path() / "dotfiles");
    const auto target = directory.path() / "dotfiles" / "dosbox-x.conf";
    writeFile(target, "[autoexec]\n");
    const auto link = directory.path() / "dosbox-x.conf";
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(rewriteAppending(link, "c:\n").status(), console::exitNormal);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(fileBytes(target), "[autoexec]\nc:\n");
    EXPECT_EQ(savedPath, target.string());
}

TEST_F(HostFileRewriteTest, ADirectoryIsRefused) {
    const auto path = directory.path() / "dosbox-x.conf";
    std::filesystem::create_directory(path);
    const auto exit = rewriteAppending(path, "c:\n");
    EXPECT_EQ(exit.status(), console::exitAfterError);
    EXPECT_FALSE(savedPath.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
