#include "ProgramRun.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using e2e::ProgramRun;
using e2e::RunOptions;

// A program that waits on its terminal instead of ending is stopped in seconds.
constexpr std::chrono::seconds timeToEnd{10};

struct TerminalType {
    std::string term = "xterm-256color";
    std::string terminfoDirectory; // looked in first when given
};

// Runs the program with standard input and output each a terminal or not (not: input from
// /dev/null, output to a pipe); standard error always goes to a pipe.
ProgramRun runProgram(bool inputIsTerminal, bool outputIsTerminal, const TerminalType &type = {}) {
    RunOptions options;
    options.inputFromTerminal = inputIsTerminal;
    options.outputToTerminal = outputIsTerminal;
    options.environment = {{"TERM", type.term}};
    if (!type.terminfoDirectory.empty()) {
        options.environment.emplace_back("TERMINFO", type.terminfoDirectory);
    }
    options.timeLimit = timeToEnd;
    return e2e::runProgram({}, options);
}

struct Redirection {
    const char *name;
    bool inputIsTerminal;
    bool outputIsTerminal;
};

class NotATerminalTest : public ::testing::TestWithParam<Redirection> {};

TEST_P(NotATerminalTest, SaysSoInOneLineOnStandardErrorAndExitsWithStatus1) {
    const ProgramRun run = runProgram(GetParam().inputIsTerminal, GetParam().outputIsTerminal);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.standardError.find("terminal"), std::string::npos) << run.standardError;
    ASSERT_FALSE(run.standardError.empty());
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.toTerminal, "");
}

INSTANTIATE_TEST_SUITE_P(Redirections, NotATerminalTest,
                         ::testing::Values(Redirection{"Neither", false, false},
                                           Redirection{"OnlyInput", true, false},
                                           Redirection{"OnlyOutput", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- A terminal the screen cannot be drawn on ----------------------------------------------

// A description of a terminal that writes lines but cannot move its cursor to a place.
constexpr const char *lineTerminalSource =
    "lineonly|a terminal that cannot place the cursor,\n"
    "\tam, cols#80, lines#25, colors#8, pairs#64,\n"
    "\tbel=^G, cr=\\r, cud1=\\n, ind=\\n, clear=\\E[H\\E[2J,\n"
    "\tsetaf=\\E[3%p1%dm, setab=\\E[4%p1%dm,\n";

// Compiles the description into the directory.
void compileLineTerminal(const std::filesystem::path &directory) {
    const std::filesystem::path source = directory / "lineonly.src";
    std::ofstream(source) << lineTerminalSource;
    const ProgramRun tic = e2e::runCommand({"tic", "-o", directory.string(), source.string()});
    if (tic.status != 0) {
        throw std::runtime_error("tic failed on " + source.string() + ": " + tic.standardError);
    }
}

struct UnusableType {
    const char *name;
    const char *term;
    bool compiled; // the description is the one compiled here
};

void PrintTo(const UnusableType &type, std::ostream *out) {
    *out << "TERM=" << type.term;
}

class UnusableTerminalTypeTest : public ::testing::TestWithParam<UnusableType> {};

TEST_P(UnusableTerminalTypeTest, IsRefusedInOneLineNamingItWithStatus1AndNothingOnTheTerminal) {
    const testing_support::TemporaryDirectory terminfo("terminfo");
    TerminalType type;
    type.term = GetParam().term;
    if (GetParam().compiled) {
        compileLineTerminal(terminfo.path());
        type.terminfoDirectory = terminfo.path().string();
    }
    const ProgramRun run = runProgram(true, true, type);
    EXPECT_EQ(run.status, 1);
    const std::string quoted = std::string("\"") + GetParam().term + "\"";
    EXPECT_NE(run.standardError.find(quoted), std::string::npos) << run.standardError;
    ASSERT_FALSE(run.standardError.empty());
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
    EXPECT_EQ(run.toTerminal, "");
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableTerminalTypeTest,
                         ::testing::Values(UnusableType{"Dumb", "dumb", false},
                                           UnusableType{"NoCursorAddressing", "lineonly", true},
                                           UnusableType{"Unknown", "no-such-terminal", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// With no file descriptor free the program says so, for the drive's folder (ulimit -n 3: the
// standard streams take them all) and for the terminal database, which is read from files
// (ulimit -n 4: the drive's folder takes the last one), not that the type is unknown.
struct DescriptorLimit {
    const char *name;
    const char *limit;
    const char *report;
};

class FileDescriptorLimitTest : public ::testing::TestWithParam<DescriptorLimit> {};

TEST_P(FileDescriptorLimitTest, SaysNoFileDescriptorWasFree) {
    RunOptions options;
    options.inputFromTerminal = true;
    options.outputToTerminal = true;
    options.environment = {{"TERM", "xterm"}};
    options.timeLimit = timeToEnd;
    const ProgramRun run =
        e2e::runCommand({"prlimit", GetParam().limit, PROMPT_DESIGNER_BINARY}, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, GetParam().report);
    EXPECT_EQ(run.toTerminal, "");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FileDescriptorLimitTest,
    ::testing::Values(
        DescriptorLimit{"ForTheDrive", "--nofile=3",
                        "prompt-designer: the current directory: no file descriptor was free\n"},
        DescriptorLimit{"ForTheTerminalDatabase", "--nofile=4",
                        "prompt-designer: cannot read the terminal type \"xterm\": no file "
                        "descriptor was free\n"}),
    [](const ::testing::TestParamInfo<DescriptorLimit> &info) { return info.param.name; });

} // namespace
