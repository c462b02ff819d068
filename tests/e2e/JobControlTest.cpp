#include "pty/ProcessProbe.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A session of its own on a fresh pseudo-terminal, whose leader stays in the foreground while
// the program runs in a process group of its own: a shell's background job.
class BackgroundJob {
public:
    BackgroundJob() {
        int slave = -1;
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("openpty");
        }
        int pidPipe[2];
        if (pipe(pidPipe) != 0) {
            throw std::runtime_error("pipe");
        }
        leader_ = fork();
        if (leader_ == 0) {
            close(master_);
            close(pidPipe[0]);
            if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) < 0) {
                _exit(101);
            }
            const pid_t job = fork();
            if (job == 0) {
                setpgid(0, 0);
                dup2(slave, STDIN_FILENO);
                dup2(slave, STDOUT_FILENO);
                dup2(slave, STDERR_FILENO);
                setenv("TERM", "xterm-256color", 1);
                execl(PROMPT_DESIGNER_BINARY, PROMPT_DESIGNER_BINARY, "--drive", "/tmp",
                      static_cast<char *>(nullptr));
                _exit(102);
            }
            setpgid(job, job);
            [[maybe_unused]] const auto written = write(pidPipe[1], &job, sizeof job);
            for (;;) {
                pause();
            }
        }
        close(slave);
        close(pidPipe[1]);
        if (read(pidPipe[0], &job_, sizeof job_) != sizeof job_) {
            job_ = -1;
        }
        close(pidPipe[0]);
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~BackgroundJob() {
        if (job_ > 0) {
            kill(job_, SIGKILL);
        }
        kill(leader_, SIGKILL);
        waitpid(leader_, nullptr, 0);
        close(master_);
    }
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    pid_t job() const { return job_; }
    // Whatever the terminal was sent, so that no write waits on it.
    void drain() {
        char buffer[4096];
        while (read(master_, buffer, sizeof buffer) > 0) {
        }
    }

private:
    int master_ = -1;
    pid_t leader_ = -1;
    pid_t job_ = -1;
};

// Started in the background, the program cannot set up the terminal: it stops, as a program
// does by default, until it is brought to the foreground, instead of trying again for ever.
TEST(JobControlTest, StartedInTheBackgroundItStops) {
    BackgroundJob background;
    ASSERT_GT(background.job(), 0);
    std::optional<char> state;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        background.drain();
        state = pty::processState(background.job());
        if (state == 'T') {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(state.value_or('?'), 'T') << "the program is not stopped";
}

} // namespace
