// The launcher the other tests run commands with: it must not let a command write where the
// tests were started, and must give back what reached each of its ends.
#include "ProgramRun.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using e2e::ProgramRun;
using e2e::runCommand;
using e2e::RunOptions;

TEST(ProgramRunTest, ACommandRunsInADirectoryOfItsOwnThatIsRemovedAfterwards) {
    const ProgramRun run = runCommand({"sh", "-c", "pwd; : > AUTOEXEC.BAT"});
    ASSERT_EQ(run.status, 0) << run.standardError;
    // pwd ends its line with a newline, which is not part of the path.
    const std::filesystem::path directory =
        run.standardOutput.substr(0, run.standardOutput.find('\n'));
    EXPECT_NE(std::filesystem::canonical(std::filesystem::current_path()), directory);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "AUTOEXEC.BAT"));
    EXPECT_FALSE(std::filesystem::exists(directory));
}

TEST(ProgramRunTest, ACommandRunsInTheDirectoryGiven) {
    const testing_support::TemporaryDirectory given;
    RunOptions options;
    options.directory = given.path();
    const ProgramRun run = runCommand({"sh", "-c", ": > AUTOEXEC.BAT"}, options);
    ASSERT_EQ(run.status, 0) << run.standardError;
    // The file outlasts the run: a directory passed in is left in place by runCommand and belongs
    // to the caller.
    EXPECT_TRUE(std::filesystem::exists(given.path() / "AUTOEXEC.BAT"));
}

TEST(ProgramRunTest, EachEndGetsWhatWasWrittenToIt) {
    RunOptions options;
    options.inputFromTerminal = true;
    options.environment = {{"GREETING", "hello"}};
    // The greeting is written to descriptor 0, which works because the terminal's slave side is
    // open for writing too. It is sent only if test -t finds a terminal there, and the odd status
    // 3 shows that the exit code comes through.
    const ProgramRun run = runCommand(
        {"sh", "-c", "test -t 0 && echo \"$GREETING\" >&0; echo out; echo err >&2; exit 3"},
        options);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.standardOutput, "out\n");
    EXPECT_EQ(run.standardError, "err\n");
    // The terminal's output processing turns the newline into a carriage return and newline; the
    // pipes above pass it on unchanged.
    EXPECT_EQ(run.toTerminal, "hello\r\n");
}

TEST(ProgramRunTest, ACommandStillRunningAtTheTimeLimitIsKilled) {
    RunOptions options;
    options.timeLimit = std::chrono::milliseconds(200);
    const ProgramRun run = runCommand({"sleep", "20"}, options);
    // SIGKILL is signal 9. The sleep is far longer than the limit, so it cannot end by itself
    // first.
    EXPECT_EQ(run.status, -9);
}

} // namespace
