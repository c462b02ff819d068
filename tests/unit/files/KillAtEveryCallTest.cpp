#include "ConsoleFixture.hpp"
#include "FileBytes.hpp"
#include "TemporaryDirectory.hpp"
#include "TextFileChecks.hpp"
#include "console/files/TextFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace text_file_checks;
using testing_support::bytesOf;
using testing_support::bytesOfFile;
using testing_support::inWholeRecords;
using testing_support::TemporaryDirectory;
using testing_support::writeFile;

namespace fs = std::filesystem;

constexpr const char *driveVariable = "PROMPT_DESIGNER_KILLED_SAVE_DRIVE";
constexpr const char *kindVariable = "PROMPT_DESIGNER_KILLED_SAVE_KIND";

// The line every save here writes.
Bytes savedLine() {
    return bytesOf("   \r\nPROMPT ") + letters(300);
}

// The saving process of the test below, run by it under strace; skipped when run otherwise.
TEST(KilledSave, DISABLED_Saves) {
    const char *drive = std::getenv(driveVariable);
    const char *kind = std::getenv(kindVariable);
    if (drive == nullptr || kind == nullptr) {
        GTEST_SKIP() << "run by KilledSave.AtEveryCallLeavesTheOldTextOrTheWholeNewText";
    }
    testing_support::ConsoleFixture screen;
    console::PosixFileSystem disk;
    ConsoleTextFiles files(screen.console, disk, drive);
    if (std::string(kind) == "append") {
        files.openAppend("\\AUTOEXEC.BAT");
    } else {
        files.openOutput("\\AUTOEXEC.BAT");
    }
    files.writeText(textOf(savedLine()), false);
    files.closeAll();
}

// Runs the saving process with a kill injected at the nth call of the system call; whether it
// was killed.
std::optional<bool> killedAt(const fs::path &drive, const std::string &kind,
                             const std::string &call, int nth) {
    // The test program itself, by its own path: strace runs it again for the save.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::setenv(driveVariable, drive.c_str(), 1);
        ::setenv(kindVariable, kind.c_str(), 1);
        const std::string inject = "inject=" + call + ":signal=KILL:when=" + std::to_string(nth);
        const std::string trace = "trace=" + call;
        ::execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e",
                 inject.c_str(), self.c_str(), "--gtest_also_run_disabled_tests",
                 "--gtest_filter=KilledSave.DISABLED_Saves", nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return std::nullopt;
    }
    // strace ends as the process it ran ended: killed by the same signal.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return true;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional<bool>(false)
                                                          : std::nullopt;
}

std::vector<std::string> entries(const fs::path &directory) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Bytes textBeforeTheEnd(const Bytes &file) {
    return Bytes(file.begin(), std::find(file.begin(), file.end(), eof));
}

bool straceRuns() {
    return std::system("strace -qq -o /dev/null -e inject=getpid:retval=1 true >/dev/null 2>&1") ==
           0;
}

// A kill at any call of the system calls that write, flush, name, lock or undo a file, one call
// after the other: the name holds the old text, nothing (for a file that was missing), or the
// whole new text, and nothing else is left in the folder but, for a kill between the two calls
// that put a replacement in place, the whole new file under a temporary name, which the next
// replacement removes.
TEST(KilledSave, AtEveryCallLeavesTheOldTextOrTheWholeNewText) {
    if (!straceRuns()) {
        GTEST_SKIP() << "strace cannot trace here";
    }
    struct Case {
        const char *what;
        const char *kind;
        std::optional<Bytes> old;
    };
    const Bytes oldText = bytesOf("ECHO OFF\r\n");
    const Case cases[] = {
        {"a new file", "output", std::nullopt},
        {"a replacement", "output", inWholeRecords(oldText + Bytes{eof})},
        {"an append to a missing file", "append", std::nullopt},
        {"an append after a 1A", "append", inWholeRecords(oldText + Bytes{eof})},
        {"an append without a 1A", "append", letters(300)},
    };
    const char *calls[] = {"pwrite64", "fsync",     "linkat",   "renameat", "flock",
                           "fchmod",   "ftruncate", "unlinkat", "fsetxattr"};
    for (const Case &saveCase : cases) {
        const bool append = std::string(saveCase.kind) == "append";
        const Bytes before = saveCase.old ? textBeforeTheEnd(*saveCase.old) : Bytes{};
        const Bytes whole = append ? before + savedLine() : savedLine();
        for (const char *call : calls) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(saveCase.what) + ", killed at " + call + " " +
                             std::to_string(nth));
                ASSERT_LT(nth, 40) << "the save never finished";
                TemporaryDirectory drive;
                const fs::path path = drive.path() / "AUTOEXEC.BAT";
                if (saveCase.old) {
                    writeFile(path, *saveCase.old);
                }
                const std::optional<bool> killed = killedAt(drive.path(), saveCase.kind, call, nth);
                ASSERT_TRUE(killed.has_value()) << "the saving process failed";
                std::vector<std::string> names = entries(drive.path());
                if (!names.empty() && names[0].starts_with(".prompt-designer-")) {
                    EXPECT_EQ(textBeforeTheEnd(bytesOfFile(drive.path() / names[0])), whole);
                    names.erase(names.begin());
                }
                if (names.empty()) {
                    EXPECT_FALSE(saveCase.old.has_value()) << "the old file is gone";
                } else {
                    ASSERT_EQ(names, std::vector<std::string>{"AUTOEXEC.BAT"});
                    const Bytes text = textBeforeTheEnd(bytesOfFile(path));
                    EXPECT_TRUE((saveCase.old && text == before) || text == whole)
                        << text.size() << " bytes of text";
                }
                if (!*killed) {
                    EXPECT_EQ(textBeforeTheEnd(bytesOfFile(path)), whole);
                    break;
                }
            }
        }
    }
}

} // namespace
