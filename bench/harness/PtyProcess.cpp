/*
 * Runs one child program behind a pseudo-terminal and times what it writes. The constructor
 * prepares directory, arguments and environment and then forks; after that the non-blocking master
 * descriptor carries the output to read and the input from send. The methods that watch or end the
 * child share reap, which stores the exit status when waitpid delivers it, and that stored status
 * is what marks the child as gone.
 */
#include "PtyProcess.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace bench {

namespace {

constexpr std::size_t readSize = 65536;
constexpr auto reapSlice = std::chrono::milliseconds(2);

// Reads errno, so it has to be called directly after the call that failed.
[[noreturn]] void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Variables that would make a run depend on the bench's own environment.
bool replacedVariable(std::string_view entry) {
    // The equals sign makes a name match in full, so TERMINFO is kept although TERM is dropped;
    // "LC_" has none and takes out the whole family.
    for (const std::string_view name :
         {"TERM=", "LINES=", "COLUMNS=", "ESCDELAY=", "LANG=", "LANGUAGE=", "LC_", "DIALOGRC="}) {
        if (entry.starts_with(name)) {
            return true;
        }
    }
    return false;
}

// The old entries are left out before the fixed ones are added, so TERM, LANG and DIALOGRC each
// occur once.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> variables;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        if (!replacedVariable(*entry)) {
            variables.emplace_back(*entry);
        }
    }
    variables.emplace_back("TERM=xterm-256color");
    variables.emplace_back("LANG=C.UTF-8");
    // No user settings for dialog: every run draws the same.
    variables.emplace_back("DIALOGRC=/dev/null");
    return variables;
}

// The pointers borrow the strings' own memory: the texts must outlive the result and stay
// unchanged. The closing null is the end mark execve needs.
std::vector<char *> pointers(std::vector<std::string> &texts) {
    std::vector<char *> result;
    for (std::string &text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// Rounds up, because 0.4 ms cut to 0 would make poll return at once, before the deadline. A
// deadline already past gives 0, which still picks up output that is waiting.
int milliseconds(Instant deadline) {
    const auto left = deadline - BenchClock::now();
    if (left <= BenchClock::duration::zero()) {
        return 0;
    }
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace

PtyProcess::PtyProcess(const Command &command) {
    std::string pattern = std::filesystem::temp_directory_path() / "prompt-designer-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp");
    }
    directory_ = pattern;

    // Everything the child needs is made before the clock starts.
    std::vector<std::string> argumentTexts = command.arguments;
    // The child starts in the new directory: a relative path would no longer lead anywhere.
    if (!argumentTexts.empty() && argumentTexts.front().find('/') != std::string::npos) {
        argumentTexts.front() = std::filesystem::absolute(argumentTexts.front()).string();
    }
    std::vector<std::string> environmentTexts = childEnvironment();
    std::vector<char *> argv = pointers(argumentTexts);
    std::vector<char *> envp = pointers(environmentTexts);
    const std::string directory = directory_.string();
    winsize size{};
    size.ws_row = static_cast<unsigned short>(command.rows);
    size.ws_col = static_cast<unsigned short>(command.columns);

    started_ = BenchClock::now();
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) {
        fail("forkpty");
    }
    if (child_ == 0) {
        // A blocked signal stays blocked across execve, so the mask is cleared, or the program
        // might not react to the SIGTERM that stop sends.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; _exit leaves without running the exit handlers or
        // flushing the buffers copied from the bench.
        _exit(127);
    }
    // Keeps programs executed later from inheriting this terminal, which would hold it open.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
    // The child is killed and collected before its working directory is removed. Errors in the
    // removal are swallowed, as a destructor should not throw.
    if (child_ > 0 && !exitStatus_) {
        kill(child_, SIGKILL);
        reap(0);
    }
    if (master_ >= 0) {
        close(master_);
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::optional<Arrival> PtyProcess::read(Instant deadline) {
    for (;;) {
        pollfd readable{master_, POLLIN, 0};
        const int ready = poll(&readable, 1, milliseconds(deadline));
        // After an interruption the wait is worked out again from the deadline, so signals do not
        // lengthen it.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        std::string buffer(readSize, '\0');
        const ssize_t count = ::read(master_, buffer.data(), buffer.size());
        // Taken straight after the read, before the buffer is trimmed, so that work does not count
        // towards the arrival.
        const Instant at = BenchClock::now();
        if (count > 0) {
            buffer.resize(static_cast<std::size_t>(count));
            return Arrival{at, std::move(buffer)};
        }
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        // The slave side has closed (EIO): the program has gone.
        return std::nullopt;
    }
}

void PtyProcess::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            fail("write to the terminal");
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PtyProcess::reap(int options) {
    // Once collected, the process id may be given to another process, so it is not waited for
    // again.
    if (child_ <= 0 || exitStatus_) {
        return;
    }
    int status = 0;
    if (waitpid(child_, &status, options) == child_) {
        // An exit code is kept as it is and a signal as its negative: exit 3 gives 3, SIGKILL
        // gives -9.
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
}

bool PtyProcess::running() {
    reap(WNOHANG);
    return child_ > 0 && !exitStatus_;
}

std::optional<int> PtyProcess::waitForExit(std::chrono::milliseconds timeout) {
    const Instant end = BenchClock::now() + timeout;
    while (running()) {
        if (BenchClock::now() >= end) {
            return std::nullopt;
        }
        // Output still has to be taken, or a program writing on its way out would block.
        read(std::min(end, BenchClock::now() + reapSlice));
    }
    return exitStatus_;
}

void PtyProcess::stop(std::chrono::milliseconds grace) {
    if (!running()) {
        return;
    }
    kill(child_, SIGTERM);
    if (!waitForExit(grace)) {
        kill(child_, SIGKILL);
        // Options of 0 make this wait block until the killed child has been collected.
        reap(0);
    }
}

} // namespace bench
