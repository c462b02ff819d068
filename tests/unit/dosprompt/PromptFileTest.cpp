/*
 * Loads AUTOEXEC.BAT-style files through the prompt loaders and checks which PROMPT line comes
 * back, or which problem. A test builds a file system, calls loadPromptLine on an opened drive or
 * loadHostPromptLine on a host path, and unpacks a variant holding either a PromptLine or a
 * PromptFileProblem. Against the fake file system the handle count must be back at zero after
 * success and failure alike. The last two tests write sparse files to a real temporary directory
 * to exercise large input.
 */
#include "dosprompt/PromptFile.hpp"
#include "FakeFileSystem.hpp"
#include "FileBytes.hpp"
#include "OpenedDrive.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using testing_support::bytesOf;
using testing_support::FakeFileSystem;

// The drive is opened on the fake file system's root, so "\AUTOEXEC.BAT" in a test finds the fake
// file "/AUTOEXEC.BAT".
constexpr const char *driveRoot = "/";

// Comment lines enough to fill several reads before the PROMPT lines.
std::string longPreamble() {
    std::string text;
    // A line is 51 bytes with its line end, so the preamble comes to 400 * 51 = 20,400 bytes.
    for (int line = 0; line < 400; ++line) {
        text += "REM a line of the batch file that changes nothing\r\n";
    }
    return text;
}

TEST(PromptFileTest, ReadsTheWholeFileThroughTheDrivesFileSystemAndClosesIt) {
    FakeFileSystem fileSystem;
    // The second PROMPT must win over the first, and the one behind the 1A byte must be ignored.
    fileSystem.addFile("/AUTOEXEC.BAT",
                       bytesOf(longPreamble() + "PROMPT $p$g\r\n" + longPreamble() +
                               "@prompt $e[32m$n$g\r\n\x1aPROMPT $t\r\n"));

    const auto loaded = dosprompt::loadPromptLine(
        testing_support::openedDrive(fileSystem, driveRoot), "\\AUTOEXEC.BAT");

    const auto *prompt = std::get_if<dosprompt::PromptLine>(&loaded);
    // The message is evaluated only when the assertion fails, that is when the variant holds the
    // problem, so std::get does not throw there.
    ASSERT_NE(prompt, nullptr) << std::get<dosprompt::PromptFileProblem>(loaded).message;
    EXPECT_EQ(prompt->line, "@prompt $e[32m$n$g");
    EXPECT_EQ(prompt->text, "$e[32m$n$g");
    EXPECT_EQ(fileSystem.openHandles(), 0U);
}

TEST(PromptFileTest, AReadFaultIsReportedWithItsCauseAndTheFileClosed) {
    FakeFileSystem fileSystem;
    fileSystem.addFile("/AUTOEXEC.BAT", bytesOf("PROMPT $p$g\r\n"));
    // The fault is planned for the read, not the open, so the handle check below covers leaving
    // with the file already open.
    fileSystem.plan(FakeFileSystem::Operation::read, {EIO});

    const auto loaded = dosprompt::loadPromptLine(
        testing_support::openedDrive(fileSystem, driveRoot), "\\AUTOEXEC.BAT");

    const auto *problem = std::get_if<dosprompt::PromptFileProblem>(&loaded);
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->message, "cannot read \"\\AUTOEXEC.BAT\": Input/output error");
    EXPECT_EQ(fileSystem.openHandles(), 0U);
}

TEST(HostPromptFileTest, ReadsTheFileAtTheHostPath) {
    FakeFileSystem fileSystem;
    fileSystem.addDirectory("/home");
    fileSystem.addFile("/home/my.bat", bytesOf("PROMPT $n$g\r\n"));

    const auto loaded = dosprompt::loadHostPromptLine(fileSystem, "/home/my.bat");

    const auto *prompt = std::get_if<dosprompt::PromptLine>(&loaded);
    ASSERT_NE(prompt, nullptr) << std::get<dosprompt::PromptFileProblem>(loaded).message;
    EXPECT_EQ(prompt->text, "$n$g");
    EXPECT_EQ(fileSystem.openHandles(), 0U);
}

TEST(HostPromptFileTest, AnythingButAFileIsNoSuchFileShownSafely) {
    FakeFileSystem fileSystem;
    fileSystem.addDirectory("/home");
    fileSystem.addDevice("/home/tty");

    // A directory, a device and a missing name give the same answer. The last case also shows that
    // an escape character in the path is written as ^[ in the message.
    for (const auto &[path, message] : std::vector<std::pair<std::string, std::string>>{
             {"/home", "\"/home\": no such file"},
             {"/home/tty", "\"/home/tty\": no such file"},
             {"/home/gone\x1b.bat", "\"/home/gone^[.bat\": no such file"}}) {
        const auto loaded = dosprompt::loadHostPromptLine(fileSystem, path);
        const auto *problem = std::get_if<dosprompt::PromptFileProblem>(&loaded);
        ASSERT_NE(problem, nullptr) << path;
        EXPECT_TRUE(problem->noSuchFile) << path;
        EXPECT_EQ(problem->message, message);
    }
    EXPECT_EQ(fileSystem.openHandles(), 0U);
}

// A file of the bytes, a hole of zeros the file system does not store, then the bytes after.
void writeSparseFile(const std::filesystem::path &path, std::string_view before,
                     std::uintmax_t hole, std::string_view after) {
    testing_support::writeFile(path, before);
    // Growing the file past its text makes the added bytes read as zeros. This must come before
    // the append, which writes at the new end.
    std::filesystem::resize_file(path, before.size() + hole);
    // Append mode keeps what is there, where a plain output stream would truncate it. The
    // temporary stream closes at the end of the statement, so the text is in the file before a
    // loader opens it.
    std::ofstream(path, std::ios::binary | std::ios::app) << after;
}

constexpr std::uintmax_t largeHole = 64ULL << 20;

TEST(PromptFileOnTheDiskTest, ALargeSparseFileIsReadToItsLastLine) {
    const testing_support::TemporaryDirectory drive;
    // The zeros belong to the REM line, which ends only after the hole, so the PROMPT in force
    // lies beyond 64 MiB.
    writeSparseFile(drive.path() / "AUTOEXEC.BAT", "PROMPT $p$g\r\nREM ", largeHole,
                    "\r\nPROMPT $n$g\r\n");
    console::PosixFileSystem fileSystem;

    const auto loaded = dosprompt::loadPromptLine(
        testing_support::openedDrive(fileSystem, drive.path()), "AUTOEXEC.BAT");

    const auto *prompt = std::get_if<dosprompt::PromptLine>(&loaded);
    ASSERT_NE(prompt, nullptr) << std::get<dosprompt::PromptFileProblem>(loaded).message;
    EXPECT_EQ(prompt->line, "PROMPT $n$g");
}

TEST(PromptFileOnTheDiskTest, AHugePromptLineIsCountedWholeAndHeldInPart) {
    const testing_support::TemporaryDirectory drive;
    writeSparseFile(drive.path() / "AUTOEXEC.BAT", "PROMPT $t", largeHole, "$g\r\n\x1a");
    console::PosixFileSystem fileSystem;

    const auto loaded = dosprompt::loadPromptLine(
        testing_support::openedDrive(fileSystem, drive.path()), "AUTOEXEC.BAT");

    const auto *prompt = std::get_if<dosprompt::PromptLine>(&loaded);
    ASSERT_NE(prompt, nullptr) << std::get<dosprompt::PromptFileProblem>(loaded).message;
    // Nine characters before the hole, 67,108,864 zeros and the two of "$g" are counted; the line
    // end and the 1A are not.
    EXPECT_EQ(prompt->length, 9 + largeHole + 2);
    EXPECT_EQ(prompt->line, "PROMPT $t" + std::string(dosprompt::keptLineLength - 9, '\0'));
}

} // namespace
