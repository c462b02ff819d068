#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace bench {

using BenchClock = std::chrono::steady_clock;
using Instant = BenchClock::time_point;

// What to run and where: the program and its arguments, started in a fresh directory with a
// fixed terminal environment.
struct Command {
    std::vector<std::string> arguments; // the first one is the program's path
    int rows = 25;
    int columns = 80;
};

// Output as it came from the terminal: the bytes of one read and when the read returned.
struct Arrival {
    Instant at;
    std::string bytes;
};

// A program running in a pseudo-terminal of its own, in a temporary working directory.
class PtyProcess {
public:
    explicit PtyProcess(const Command &command);
    ~PtyProcess();
    PtyProcess(const PtyProcess &) = delete;
    PtyProcess &operator=(const PtyProcess &) = delete;

    pid_t pid() const { return child_; }
    // Just before the process was created.
    Instant started() const { return started_; }

    // The next output, waiting for it until the deadline; nothing when none came in time or
    // the terminal has closed.
    std::optional<Arrival> read(Instant deadline);
    void send(std::string_view bytes);

    bool running();
    // Asks the program to end (SIGTERM, then SIGKILL after the grace time) and reaps it.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(500));
    // Waits for the program to end by itself; its exit status, or nothing on time-out.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

private:
    void reap(int options);

    std::filesystem::path directory_;
    int master_ = -1;
    pid_t child_ = -1;
    std::optional<int> exitStatus_;
    Instant started_{};
};

} // namespace bench
