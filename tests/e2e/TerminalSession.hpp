#pragma once

#include "ExpectedScreen.hpp"
#include "TemporaryDirectory.hpp"
#include "pty/ProgramInTerminal.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

namespace e2e {

struct SessionOptions {
    int rows = 25;
    int columns = 80;
    std::string term = "xterm-256color";
    std::vector<std::string> arguments;
    // Set in the program's environment on top of the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // What the terminal shows before the program starts, as if an earlier command wrote it.
    std::string shownBefore;
    // Whether the pseudo-terminal is the program's controlling terminal. When it is not, its
    // hang-up sends the program no SIGHUP: only its reads and writes on it start to fail.
    bool controllingTerminal = true;
    // Whether the program's process group is kept as a shell with job control keeps it, so
    // that a stop signal stops it; otherwise the kernel drops it.
    bool groupKept = false;
    // The pseudo-terminal says its size is 0 by 0, as a terminal that does not know it does;
    // the emulator still has rows by columns.
    bool sizeUnknown = false;
};

using pty::Key;
namespace modifier = pty::modifier;

// The built program in a pseudo-terminal of its own, in a fresh working directory, with its
// output read through a terminal emulator (libvterm) as a real terminal would show it.
class TerminalSession {
public:
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout defaultTimeout{10000};

    explicit TerminalSession(SessionOptions options = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession &) = delete;
    TerminalSession &operator=(const TerminalSession &) = delete;

    void startProgram();
    // Keys pressed on the terminal's keyboard: the terminal sends for them what it sends in
    // the modes the program has set (application cursor keys, for example).
    void pressKey(Key key, int modifiers = modifier::none);
    void pressFunctionKey(int number, int modifiers = modifier::none);
    // Each character of the UTF-8 text typed with the modifiers held (Ctrl-C is
    // typeText("c", modifier::ctrl)).
    void typeText(std::string_view text, int modifiers = modifier::none);
    // Bytes as they are, as if the terminal sent them.
    void sendBytes(std::string_view bytes);
    void resize(int rows, int columns);
    void sendSignal(int number);
    // Stops the program (SIGSTOP) and returns once it has stopped, and lets it go on (SIGCONT):
    // what is sent in between waits for it in the terminal, as keys typed faster than it takes
    // them. Keep that below the terminal's input buffer of 4 KiB.
    void stopProgram();
    void continueProgram();
    // Another program on the terminal fills its output: what the program writes then waits.
    void fillTerminalOutput();
    // A terminal that takes output in dribbles: reads a little at a time until the program
    // could write to it again, or nothing more comes.
    void takeOutputUntilItFlows();

    // Reads the program's output until the condition holds; false when the time ran out.
    bool waitUntil(const std::function<bool()> &condition, Timeout timeout = defaultTimeout);
    bool waitFor(const std::function<bool(const ScreenSnapshot &)> &condition,
                 Timeout timeout = defaultTimeout);
    bool waitForText(int row, int column, std::string_view text, Timeout timeout = defaultTimeout);
    bool waitForBells(int count, Timeout timeout = defaultTimeout);
    // Reads output until none has come for the quiet time.
    void settle(Timeout quiet = Timeout{300});

    ScreenSnapshot screen() const { return program_.screen().snapshot(); }
    int bells() const { return program_.screen().bells(); }
    // Every byte the program has written to the terminal.
    const std::string &output() const { return program_.output(); }

    bool running();
    pid_t pid() const { return child().pid(); }
    // The exit status once the program has ended (minus the signal number if a signal killed
    // it); nothing if it is still running when the time runs out.
    std::optional<int> waitForExit(Timeout timeout = defaultTimeout);

    // The terminal goes away: the pseudo-terminal's master side is closed, which hangs up the
    // program's side. Nothing more is read from the program or sent to it afterwards.
    void closeTerminal();
    // Waits until the program has ended, and gives the processor time it used in all, user
    // and system, in clock ticks (sysconf(_SC_CLK_TCK) a second); nothing if it is still
    // running when the time runs out. The exit status is still there for waitForExit.
    std::optional<long> cpuTicksAtExit(Timeout timeout = defaultTimeout);

    const termios &modesBefore() const { return child().modesAtStart(); }
    termios modesNow() const { return child().modesNow(); }
    const std::filesystem::path &directory() const { return directory_.path(); }

private:
    void pump(Timeout wait);
    pty::PtyChild &child() { return program_.child(); }
    const pty::PtyChild &child() const { return program_.child(); }

    SessionOptions options_;
    testing_support::TemporaryDirectory directory_{"e2e"};
    pty::ProgramInTerminal program_;
};

// Whether two sets of terminal modes are the same in every flag and control character.
bool sameModes(const termios &a, const termios &b);

} // namespace e2e
