#include "ProgramRun.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace e2e {

namespace {

void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Reads both pipes as the output comes, so that neither fills up and stops the command.
void readBoth(int outputEnd, int errorEnd, ProgramRun &run) {
    pollfd ends[2] = {{outputEnd, POLLIN, 0}, {errorEnd, POLLIN, 0}};
    std::string *texts[2] = {&run.standardOutput, &run.standardError};
    int open = (outputEnd >= 0) + (errorEnd >= 0);
    while (open > 0) {
        if (poll(ends, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = read(ends[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ProgramRun runCommand(const std::vector<std::string> &command, const std::string &outputFile) {
    if (command.empty()) {
        throw std::invalid_argument("no command");
    }
    int outputPipe[2] = {-1, -1};
    int errorPipe[2];
    if ((outputFile.empty() && pipe2(outputPipe, O_CLOEXEC) != 0) ||
        pipe2(errorPipe, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    std::vector<char *> argv;
    for (const std::string &word : command) {
        argv.push_back(const_cast<char *>(word.c_str()));
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        const int input = open("/dev/null", O_RDONLY);
        const int output =
            outputFile.empty() ? outputPipe[1] : open(outputFile.c_str(), O_WRONLY | O_TRUNC);
        if (input < 0 || output < 0 || dup2(input, STDIN_FILENO) < 0 ||
            dup2(output, STDOUT_FILENO) < 0 || dup2(errorPipe[1], STDERR_FILENO) < 0) {
            _exit(126);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (outputPipe[1] >= 0) {
        close(outputPipe[1]);
    }
    close(errorPipe[1]);
    ProgramRun run;
    readBoth(outputPipe[0], errorPipe[0], run);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

ProgramRun runProgram(const std::vector<std::string> &arguments, const std::string &outputFile) {
    std::vector<std::string> command{PROMPT_DESIGNER_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, outputFile);
}

} // namespace e2e
