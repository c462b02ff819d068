#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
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

// Runs the program with standard input and output each a terminal or not (not: input from
// /dev/null, output to a pipe); standard error always goes to a pipe.
ProgramRun runProgram(bool inputIsTerminal, bool outputIsTerminal) {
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
        setenv("TERM", "xterm-256color", 1);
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

} // namespace
