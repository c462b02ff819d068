#include "PtyChild.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utmp.h>

extern char **environ;

namespace pty {

namespace {

constexpr std::size_t readSize = 65536;

// Reads errno, so it has to be called right after the call that failed, with nothing between that
// could change it.
[[noreturn]] void fail(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Variables that would make a run depend on the environment of whoever runs it.
bool replacedVariable(std::string_view entry) {
    // The names end in '=' to match whole names only; "LC_" has none, so that it covers LC_ALL,
    // LC_CTYPE and the rest.
    for (const std::string_view name :
         {"TERM=", "LINES=", "COLUMNS=", "ESCDELAY=", "LANG=", "LANGUAGE=", "LC_", "COLORTERM="}) {
        if (entry.starts_with(name)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> childEnvironment(const ChildCommand &command) {
    std::vector<std::string> variables;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        if (!replacedVariable(*entry)) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back("TERM=" + command.term);
    variables.push_back("LANG=C.UTF-8");
    // The command's own variables come last and replace earlier ones of the same name, even TERM
    // and LANG set above. With a pair given twice, the later one stays.
    for (const auto &[name, value] : command.environment) {
        std::erase_if(variables, [&](const std::string &v) { return v.starts_with(name + "="); });
        variables.push_back(name + "=" + value);
    }
    return variables;
}

// The result points into the given strings, which must outlive it and stay unchanged. The null
// pointer at the end is how execve() finds the end of the list.
std::vector<char *> pointers(std::vector<std::string> &texts) {
    std::vector<char *> result;
    for (std::string &text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

winsize sizeOf(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    return size;
}

int millisecondsUntil(Instant deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
        return 0;
    }
    // Rounded up: with 0.3 ms left poll() waits 1 ms, where rounding down would give 0 and make
    // the caller spin until the deadline.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// In the child, before it runs the program: keeps the child's process group from being
// orphaned. A group is orphaned when no member has a parent in the session outside the
// group; so a helper of the session in a group of its own starts a second one that joins the
// child's group. Both hold no descriptor (the terminal hangs up when this side closes it) and
// die with their parents. Returns once the second has joined. Only calls safe after fork.
bool keepGroup() {
    const pid_t group = getpid();
    int joined[2];
    if (pipe(joined) != 0) {
        return false;
    }
    const pid_t outer = fork();
    if (outer < 0) {
        return false;
    }
    if (outer == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != group || setpgid(0, 0) != 0) {
            _exit(0);
        }
        const pid_t inner = fork();
        if (inner == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const char done = setpgid(0, group) == 0 ? 1 : 0;
            [[maybe_unused]] const auto written = ::write(joined[1], &done, 1);
            close_range(0, ~0U, 0);
            for (;;) {
                ::pause();
            }
        }
        close_range(0, ~0U, 0);
        for (;;) {
            ::pause();
        }
    }
    close(joined[1]);
    char done = 0;
    const bool ok = ::read(joined[0], &done, 1) == 1 && done == 1;
    close(joined[0]);
    return ok;
}

} // namespace

PtyChild::PtyChild(const ChildCommand &command) : readBuffer_(readSize, '\0') {
    if (command.arguments.empty()) {
        throw std::invalid_argument("no program to run");
    }
    // Never where this process runs (the checkout, for instance): what the program writes on
    // its drive goes to a directory the caller made for it.
    if (command.directory.empty()) {
        throw std::invalid_argument("no directory to run the program in");
    }
    winsize size = sizeOf(command.rows, command.columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        fail("openpty");
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (tcgetattr(slave_, &modesAtStart_) != 0) {
        fail("tcgetattr");
    }

    // Everything the child needs is made before the clock starts.
    std::vector<std::string> argumentTexts = command.arguments;
    // The child starts in its own directory: a relative path would no longer lead anywhere.
    if (argumentTexts.front().find('/') != std::string::npos) {
        argumentTexts.front() = std::filesystem::absolute(argumentTexts.front()).string();
    }
    std::vector<std::string> environmentTexts = childEnvironment(command);
    std::vector<char *> argv = pointers(argumentTexts);
    std::vector<char *> envp = pointers(environmentTexts);
    const std::string directory = command.directory.string();
    const bool controlling = command.controllingTerminal;
    const bool groupKept = command.groupKept;
    if (groupKept && !controlling) {
        throw std::invalid_argument("a kept process group needs the controlling terminal");
    }

    started_ = Clock::now();
    child_ = fork();
    if (child_ < 0) {
        fail("fork");
    }
    if (child_ == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGTSTP}) {
            std::signal(number, SIG_DFL);
        }
        if (controlling) {
            if (login_tty(dup(slave_)) != 0) {
                _exit(127);
            }
        } else if (setsid() < 0 || dup2(slave_, STDIN_FILENO) < 0 ||
                   dup2(slave_, STDOUT_FILENO) < 0 || dup2(slave_, STDERR_FILENO) < 0) {
            _exit(127);
        }
        if (groupKept && !keepGroup()) {
            _exit(127);
        }
        if (chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

PtyChild::~PtyChild() {
    if (child_ > 0 && !exitStatus_) {
        // SIGKILL cannot be caught and also ends a stopped child, so the blocking reap() that
        // follows gets its status and leaves no zombie.
        kill(child_, SIGKILL);
        reap(0);
    }
    closeTerminal();
    close(slave_);
}

std::optional<Arrival> PtyChild::read(Instant deadline, std::optional<std::size_t> most) {
    const std::size_t size = std::min(most.value_or(readBuffer_.size()), readBuffer_.size());
    while (master_ >= 0) {
        pollfd readable{master_, POLLIN, 0};
        const int ready = poll(&readable, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        const ssize_t count = ::read(master_, readBuffer_.data(), size);
        const Instant at = Clock::now();
        if (count > 0) {
            return Arrival{at, std::string(readBuffer_.data(), static_cast<std::size_t>(count))};
        }
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        return std::nullopt;
    }
    std::this_thread::sleep_until(deadline);
    return std::nullopt;
}

std::size_t PtyChild::write(std::string_view bytes) {
    for (;;) {
        const ssize_t written = ::write(master_, bytes.data(), bytes.size());
        if (written >= 0) {
            return static_cast<std::size_t>(written);
        }
        if (errno == EAGAIN) {
            return 0;
        }
        if (errno != EINTR) {
            fail("write to the terminal");
        }
    }
}

void PtyChild::resize(int rows, int columns) {
    const winsize size = sizeOf(rows, columns);
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
        fail("TIOCSWINSZ");
    }
}

void PtyChild::fillOutput() {
    // A description of its own, so that O_NONBLOCK is not the child's too.
    const std::string path = "/proc/self/fd/" + std::to_string(slave_);
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail("open the terminal");
    }
    // What was written moves on inside the kernel a moment later, making room again: full is
    // when a while of writing took nothing. Written in small pieces, which the kernel keeps in
    // small buffers, so that reading a little makes only a little room.
    const std::string filler(64, '.');
    bool tookSome = true;
    while (tookSome) {
        tookSome = false;
        while (::write(fd, filler.data(), filler.size()) > 0) {
            tookSome = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fd);
}

bool PtyChild::takesOutput(std::chrono::milliseconds within) const {
    pollfd writable{slave_, POLLOUT, 0};
    return poll(&writable, 1, static_cast<int>(within.count())) == 1 &&
           (writable.revents & POLLOUT) != 0;
}

void PtyChild::closeTerminal() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

void PtyChild::signal(int number) {
    if (child_ > 0 && !exitStatus_) {
        kill(child_, number);
    }
}

void PtyChild::pause() {
    if (child_ <= 0 || exitStatus_) {
        throw std::logic_error("the program is not running");
    }
    kill(child_, SIGSTOP);
    // Also wakes when the child has ended meanwhile, which leaves it for reap().
    siginfo_t info{};
    // WNOWAIT leaves the state change in place, so an exit seen here can still be collected by
    // reap().
    while (waitid(P_PID, static_cast<id_t>(child_), &info, WSTOPPED | WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) {
            fail("waitid");
        }
    }
    if (info.si_code != CLD_STOPPED) {
        throw std::logic_error("the program ended instead of stopping");
    }
}

void PtyChild::resume() {
    signal(SIGCONT);
}

void PtyChild::reap(int options) {
    if (child_ <= 0 || exitStatus_) {
        return;
    }
    int status = 0;
    if (waitpid(child_, &status, options) == child_) {
        // An exit with 3 gives 3, a death by SIGKILL (9) gives -9.
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
}

bool PtyChild::running() {
    reap(WNOHANG);
    return child_ > 0 && !exitStatus_;
}

bool PtyChild::endedUnreaped() const {
    siginfo_t info{};
    // With WNOHANG, waitid() also returns 0 when the child still runs; si_pid then stays 0, which
    // is what the second test tells apart.
    return waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child_;
}

termios PtyChild::modesNow() const {
    termios modes{};
    if (tcgetattr(slave_, &modes) != 0) {
        fail("tcgetattr");
    }
    return modes;
}

} // namespace pty
