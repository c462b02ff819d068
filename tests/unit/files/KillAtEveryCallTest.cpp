#include "ConsoleFixture.hpp"
#include "FileBytes.hpp"
#include "FolderNames.hpp"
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
using testing_support::namesIn;
using testing_support::TemporaryDirectory;
using testing_support::writeFile;

namespace fs = std::filesystem;

constexpr const char *driveVariable = "PROMPT_DESIGNER_KILLED_SAVE_DRIVE";
constexpr const char *kindVariable = "PROMPT_DESIGNER_KILLED_SAVE_KIND";

// The line every save here writes.
Bytes savedLine() {
    return bytesOf("   \r\nPROMPT ") + letters(300);
}

// The saving process of the tests below, run by them under strace; skipped when run otherwise.
TEST(KilledSaveProcess, DISABLED_Saves) {
    const char *drive = std::getenv(driveVariable);
    const char *kind = std::getenv(kindVariable);
    if (drive == nullptr || kind == nullptr) {
        GTEST_SKIP() << "run by the KilledSave tests";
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
        // The leak check of a sanitized build cannot run under a tracer, and would fail the
        // save that finished.
        const char *sanitizer = std::getenv("ASAN_OPTIONS");
        const std::string noLeakCheck =
            (sanitizer != nullptr ? std::string(sanitizer) + ":" : std::string()) +
            "detect_leaks=0";
        ::setenv("ASAN_OPTIONS", noLeakCheck.c_str(), 1);
        ::setenv(kindVariable, kind.c_str(), 1);
        const std::string inject = "inject=" + call + ":signal=KILL:when=" + std::to_string(nth);
        const std::string trace = "trace=" + call;
        ::execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e",
                 inject.c_str(), self.c_str(), "--gtest_also_run_disabled_tests",
                 "--gtest_filter=KilledSaveProcess.DISABLED_Saves", nullptr);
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
struct KilledSaveCase {
    const char *name;
    const char *kind;
    std::optional<Bytes> old;
    // The system call killed at, each call of it in turn.
    const char *call;
};

std::vector<KilledSaveCase> killedSaveCases() {
    struct Save {
        const char *name;
        const char *kind;
        std::optional<Bytes> old;
    };
    const Bytes oldText = bytesOf("ECHO OFF\r\n");
    const Save saves[] = {
        {"NewFile", "output", std::nullopt},
        {"Replacement", "output", inWholeRecords(oldText + Bytes{eof})},
        {"AppendToAMissingFile", "append", std::nullopt},
        {"AppendAfterA1A", "append", inWholeRecords(oldText + Bytes{eof})},
        {"AppendWithoutA1A", "append", letters(300)},
    };
    const char *calls[] = {"pwrite64", "fsync",     "linkat",   "renameat", "flock",
                           "fchmod",   "ftruncate", "unlinkat", "fsetxattr"};
    std::vector<KilledSaveCase> cases;
    for (const Save &save : saves) {
        for (const char *call : calls) {
            cases.push_back({save.name, save.kind, save.old, call});
        }
    }
    return cases;
}

class KilledSave : public ::testing::TestWithParam<KilledSaveCase> {};

TEST_P(KilledSave, AtEveryCallLeavesTheOldTextOrTheWholeNewText) {
    if (!straceRuns()) {
        GTEST_SKIP() << "strace cannot trace here";
    }
    const KilledSaveCase &saveCase = GetParam();
    const bool append = std::string(saveCase.kind) == "append";
    const Bytes before = saveCase.old ? textBeforeTheEnd(*saveCase.old) : Bytes{};
    const Bytes whole = append ? before + savedLine() : savedLine();
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(std::string("killed at call ") + std::to_string(nth) + " of " + saveCase.call);
        ASSERT_LT(nth, 40) << "the save never finished";
        TemporaryDirectory drive;
        const fs::path path = drive.path() / "AUTOEXEC.BAT";
        if (saveCase.old) {
            writeFile(path, *saveCase.old);
        }
        const std::optional<bool> killed =
            killedAt(drive.path(), saveCase.kind, saveCase.call, nth);
        ASSERT_TRUE(killed.has_value()) << "the saving process failed";
        std::vector<std::string> names = namesIn(drive.path());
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

INSTANTIATE_TEST_SUITE_P(SavesAndCalls, KilledSave, ::testing::ValuesIn(killedSaveCases()),
                         [](const ::testing::TestParamInfo<KilledSaveCase> &info) {
                             return std::string(info.param.name) + "_" + info.param.call;
                         });

} // namespace
