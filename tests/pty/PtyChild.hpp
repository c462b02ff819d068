#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

namespace pty {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

// What to run and how: the program and its arguments, started in the directory with the
// terminal's size and type and a fixed locale.
struct ChildCommand {
    std::vector<std::string> arguments; // the first one is the program's path
    std::filesystem::path directory;    // required
    int rows = 25;
    int columns = 80;
    std::string term = "xterm-256color";
    // Set in the child's environment on top of this process's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // Whether the pseudo-terminal is the child's controlling terminal. When it is not, its
    // hang-up sends the child no SIGHUP: only its reads and writes on it start to fail.
    bool controllingTerminal = true;
    // Whether the child's process group is kept as a shell with job control keeps its jobs: by
    // a process of its session outside the group, so that a stop signal (SIGTSTP, SIGTTIN,
    // SIGTTOU) stops the child. Alone in its session, the group is orphaned and the kernel
    // drops every stop but SIGSTOP. Needs the controlling terminal.
    bool groupKept = false;
};

// Output as it came from the terminal: the bytes of one read and when the read returned.
struct Arrival {
    Instant at;
    std::string bytes;
};

// A program running in a pseudo-terminal of its own. This side holds both ends: the master to
// read and write what the terminal shows and sends, the child's end to read its modes.
class PtyChild {
public:
    explicit PtyChild(const ChildCommand &command);
    ~PtyChild();
    PtyChild(const PtyChild &) = delete;
    PtyChild &operator=(const PtyChild &) = delete;

    pid_t pid() const { return child_; }
    // Just before the process was created.
    Instant started() const { return started_; }

    // The next output, waiting for it until the deadline; nothing when none came in time.
    // At most `most` bytes of it, where given.
    std::optional<Arrival> read(Instant deadline, std::optional<std::size_t> most = {});
    // Writes what the terminal's input takes now: how many of the bytes (0 when it is full).
    std::size_t write(std::string_view bytes);
    void resize(int rows, int columns);
    // Writes to the terminal from this side, as another program on it would, until it takes
    // no more: output the child then writes waits until this side reads.
    void fillOutput();
    // Whether the child could write to the terminal, waiting up to the time for it: what this
    // side reads makes room only once it has moved on inside the kernel.
    bool takesOutput(std::chrono::milliseconds within) const;
    // The terminal goes away: the master is closed, which hangs up the child's side.
    void closeTerminal();
    bool terminalOpen() const { return master_ >= 0; }

    void signal(int number);
    // Stops the child (SIGSTOP) and returns once it has stopped; resume() lets it go on.
    void pause();
    void resume();

    bool running();
    // The exit status once reaped (minus the signal number if a signal killed it).
    std::optional<int> exitStatus() const { return exitStatus_; }
    // Whether the child has ended, leaving it unreaped so that /proc still shows its counts.
    bool endedUnreaped() const;

    const termios &modesAtStart() const { return modesAtStart_; }
    termios modesNow() const;

private:
    void reap(int options);

    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = -1;
    std::optional<int> exitStatus_;
    termios modesAtStart_{};
    Instant started_{};
    // Made once, so that nothing is allocated between the wake-up and the read: the time of an
    // arrival is then the same for a program that writes in many pieces as for one that writes
    // in one.
    std::string readBuffer_;
};

} // namespace pty
