/*
 * Runs a command in a forked child and collects its exit status and all it writes. runCommand
 * opens the pipes and, where asked, one pseudo-terminal before the fork; the child puts them on
 * its standard streams and executes the command, while the parent keeps only the reading ends.
 * These go to readAll, which drains them together under one deadline, and only then is the child
 * reaped. runProgram puts the built program's path in front of the arguments and takes the same
 * way.
 */
#include "ProgramRun.hpp"

#include "TemporaryDirectory.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Takes the reason from errno, so call it straight after the failed call, before anything else can
// change errno.
void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The ends the command's output arrives at, read until each is closed (a pseudo-terminal's
// master reads as closed once the command and all it started have let go of it).
struct OutputEnd {
    int fd;
    std::string *text;
};

// The result is a poll timeout: -1 waits without limit, 0 returns at once. Fractions are cut off,
// so 0.4 ms left already counts as 0.
int millisecondsLeft(std::optional<Clock::time_point> deadline) {
    if (!deadline) {
        return -1;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads every end as the output comes; at the deadline the command is killed and its ends are
// read to their close.
void readAll(std::vector<OutputEnd> ends, pid_t child, std::optional<Clock::time_point> deadline) {
    // Entry i here belongs to ends[i], so entries are never erased, only disabled.
    std::vector<pollfd> polled;
    for (const OutputEnd &end : ends) {
        polled.push_back({end.fd, POLLIN, 0});
    }
    std::size_t open = ends.size();
    while (open > 0) {
        const int ready = poll(polled.data(), polled.size(), millisecondsLeft(deadline));
        if (ready < 0) {
            // The time left is worked out anew on each round, so interruptions do not push the
            // deadline back.
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        // Only a deadline can bring this about, as a timeout of -1 never runs out. Clearing it
        // makes the next polls wait for the ends to close instead of killing again.
        if (ready == 0) {
            kill(child, SIGKILL);
            deadline.reset();
            continue;
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            if (polled[i].fd < 0 || polled[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = read(polled[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                ends[i].text->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(polled[i].fd);
                polled[i].fd = -1;
                --open;
            }
        }
    }
}

int waitForEnd(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    // An exit with 3 gives 3, a death by SIGKILL gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

ProgramRun runCommand(const std::vector<std::string> &command, const RunOptions &options) {
    if (command.empty()) {
        throw std::invalid_argument("no command");
    }
    std::optional<testing_support::TemporaryDirectory> ownDirectory;
    if (options.directory.empty()) {
        ownDirectory.emplace("run");
    }
    const std::string directory =
        (ownDirectory ? ownDirectory->path() : options.directory).string();
    const bool terminal = options.inputFromTerminal || options.outputToTerminal;
    const bool outputPiped = options.outputFile.empty() && !options.outputToTerminal;

    int master = -1;
    int slave = -1;
    if (terminal && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        fail("openpty");
    }
    std::array<int, 2> outputPipe{-1, -1};
    std::array<int, 2> errorPipe{-1, -1};
    if ((outputPiped && pipe2(outputPipe.data(), O_CLOEXEC) != 0) ||
        pipe2(errorPipe.data(), O_CLOEXEC) != 0) {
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
        const int input = options.inputFromTerminal ? slave : open("/dev/null", O_RDONLY);
        // The file must already exist, as nothing here creates it. It is opened before chdir, so a
        // relative name counts from the test's own directory.
        const int output = options.outputToTerminal ? slave
                           : outputPiped            ? outputPipe[1]
                                         : open(options.outputFile.c_str(), O_WRONLY | O_TRUNC);
        if (input < 0 || output < 0 || dup2(input, STDIN_FILENO) < 0 ||
            dup2(output, STDOUT_FILENO) < 0 || dup2(errorPipe[1], STDERR_FILENO) < 0 ||
            chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        if (terminal) {
            close(master);
            close(slave);
        }
        for (const auto &[name, value] : options.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // The command gets the standard streams only, whatever the test process holds open
        // (a file-descriptor limit then leaves it exactly the descriptors the test allows).
        close_range(3, ~0U, 0);
        // The lookup comes after setenv and chdir, so a PATH among the options decides where the
        // command is found.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    std::vector<OutputEnd> ends{{errorPipe[0], &run.standardError}};
    // While the parent held a writing end, the reading end would never report its close.
    close(errorPipe[1]);
    if (outputPiped) {
        close(outputPipe[1]);
        ends.push_back({outputPipe[0], &run.standardOutput});
    }
    if (terminal) {
        close(slave);
        ends.push_back({master, &run.toTerminal});
    }
    std::optional<Clock::time_point> deadline;
    if (options.timeLimit.count() > 0) {
        deadline = Clock::now() + options.timeLimit;
    }
    readAll(std::move(ends), child, deadline);
    run.status = waitForEnd(child);
    return run;
}

ProgramRun runProgram(const std::vector<std::string> &arguments, const RunOptions &options) {
    std::vector<std::string> command{PROMPT_DESIGNER_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, options);
}

} // namespace e2e
