#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProgramRun {
    int status = -1;
    std::string standardOutput;
    std::string standardError;
    std::string toTerminal; // what reached the terminal, where one was given
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return text;
        }
    }
}

constexpr unsigned secondsToEnd = 10;

struct TerminalType {
    std::string term = "xterm-256color";
    std::string terminfoDirectory; // looked in first when given
};

// Runs the program with standard input and output each a terminal or not (not: input from
// /dev/null, output to a pipe); standard error always goes to a pipe.
ProgramRun runProgram(bool inputIsTerminal, bool outputIsTerminal, const TerminalType &type = {}) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty");
    }
    int outputPipe[2];
    int errorPipe[2];
    if (pipe(outputPipe) != 0 || pipe(errorPipe) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(inputIsTerminal ? slave : devNull, STDIN_FILENO);
        dup2(outputIsTerminal ? slave : outputPipe[1], STDOUT_FILENO);
        dup2(errorPipe[1], STDERR_FILENO);
        setenv("TERM", type.term.c_str(), 1);
        if (!type.terminfoDirectory.empty()) {
            setenv("TERMINFO", type.terminfoDirectory.c_str(), 1);
        }
        // A program that waits on its terminal instead of ending is stopped in seconds.
        alarm(secondsToEnd);
        execl(PROMPT_DESIGNER_BINARY, PROMPT_DESIGNER_BINARY, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(outputPipe[1]);
    close(errorPipe[1]);
    ProgramRun run;
    run.standardOutput = readAll(outputPipe[0]);
    run.standardError = readAll(errorPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fcntl(master, F_SETFL, O_NONBLOCK);
    run.toTerminal = readAll(master);
    close(outputPipe[0]);
    close(errorPipe[0]);
    close(master);
    close(slave);
    return run;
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

// Compiles the description into a directory of its own and gives that directory.
std::string compiledLineTerminal() {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("line-terminal-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const std::filesystem::path source = directory / "lineonly.src";
    {
        std::ofstream out(source);
        out << lineTerminalSource;
    }
    const std::string command = "tic -o '" + directory.string() + "' '" + source.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("tic failed on " + source.string());
    }
    return directory.string();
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
    TerminalType type;
    type.term = GetParam().term;
    if (GetParam().compiled) {
        type.terminfoDirectory = compiledLineTerminal();
    }
    const ProgramRun run = runProgram(true, true, type);
    if (GetParam().compiled) {
        std::filesystem::remove_all(type.terminfoDirectory);
    }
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
