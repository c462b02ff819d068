#include "console/terminal/SignalPipe.hpp"

#include "console/terminal/LinuxCalls.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace console {

namespace {

volatile sig_atomic_t signalWriteEnd = -1;

bool isStopRequest(int number) {
    return number == SIGTSTP || number == SIGTTIN || number == SIGTTOU;
}

extern "C" void noteSignal(int number, siginfo_t *info, void *) {
    const int savedErrno = errno;
    if ((number == SIGTTIN || number == SIGTTOU) && info->si_code == SI_KERNEL) {
        // The kernel's own: the program read or set the terminal from the background. The
        // call would fail and be tried again for ever; the program waits, stopped, until it is
        // in the foreground, as it would by default.
        raise(SIGSTOP);
        errno = savedErrno;
        return;
    }
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds enough to wake the program; the byte may be dropped.
    [[maybe_unused]] const auto written = write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

// The signals that end the program by default and are no fault of its own, which it ends by
// in order instead, putting the terminal back first.
std::vector<int> endingSignals() {
    std::vector<int> numbers{SIGHUP,  SIGINT,  SIGTERM,   SIGQUIT, SIGUSR1, SIGUSR2,
                             SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO};
    const std::vector<int> linuxOnly = linuxEndingSignals();
    numbers.insert(numbers.end(), linuxOnly.begin(), linuxOnly.end());
    return numbers;
}

// The real-time signals below SIGRTMIN (32 and 33 under glibc), which the C library keeps for
// its threads and will not let a program catch or block. This program starts no thread, so
// the library never uses them; sent from outside, they would end it at once with the terminal
// left raw. They are blocked with the system call itself, and taken from a signal file.
std::uint64_t librarySignalsMask() {
    std::uint64_t mask = 0;
    for (int number = __SIGRTMIN; number < SIGRTMIN; ++number) {
        mask |= std::uint64_t{1} << (number - 1);
    }
    return mask;
}

// The kernel's signal mask, 64 signals; gives the one before.
std::uint64_t changeKernelMask(int how, std::uint64_t mask) {
    std::uint64_t before = 0;
    syscall(SYS_rt_sigprocmask, how, &mask, &before, sizeof mask);
    return before;
}

void throwSystemError(const char *what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

SignalPipe::SignalPipe() {
    if (signalWriteEnd != -1) {
        throw std::logic_error("only one signal pipe may exist");
    }
    int ends[2];
    if (openNonBlockingPipe(ends) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    takeLibrarySignals();
    signalWriteEnd = writeEnd_;

    std::vector<int> numbers = endingSignals();
    numbers.insert(numbers.end(), {SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU});
    struct sigaction action {};
    action.sa_sigaction = noteSignal;
    // The others wait while one is noted: the kernel would otherwise start the handler of a
    // later one on top of the first one's, before it wrote its byte, and of two ending signals
    // that come together the later would decide the status.
    sigemptyset(&action.sa_mask);
    for (const int number : numbers) {
        sigaddset(&action.sa_mask, number);
    }
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (const int number : numbers) {
        Caught caught{number, {}};
        if (sigaction(number, &action, &caught.previous) == 0) {
            caught_.push_back(caught);
        }
    }
}

// One descriptor to wait on for both: an epoll set is readable while either is.
void SignalPipe::takeLibrarySignals() {
    const std::uint64_t mask = librarySignalsMask();
    sigset_t numbers;
    sigemptyset(&numbers);
    std::memcpy(&numbers, &mask, sizeof mask);
    librarySignalsBlocked_ = mask & ~changeKernelMask(SIG_BLOCK, mask);
    librarySignals_ = signalfd(-1, &numbers, SFD_NONBLOCK | SFD_CLOEXEC);
    waitEnd_ = epoll_create1(EPOLL_CLOEXEC);
    if (librarySignals_ < 0 || waitEnd_ < 0) {
        const int error = errno;
        releaseLibrarySignals();
        close(readEnd_);
        close(writeEnd_);
        errno = error;
        throwSystemError("signal file");
    }
    for (const int fd : {readEnd_, librarySignals_}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(waitEnd_, EPOLL_CTL_ADD, fd, &event);
    }
}

void SignalPipe::releaseLibrarySignals() {
    if (librarySignals_ >= 0) {
        // Taken before they are let through again, so that none waiting ends the program now.
        signalfd_siginfo info;
        while (read(librarySignals_, &info, sizeof info) == sizeof info) {
        }
        close(librarySignals_);
    }
    changeKernelMask(SIG_UNBLOCK, librarySignalsBlocked_);
    if (waitEnd_ >= 0) {
        close(waitEnd_);
    }
}

SignalPipe::~SignalPipe() {
    for (const Caught &caught : caught_) {
        sigaction(caught.number, &caught.previous, nullptr);
    }
    signalWriteEnd = -1;
    releaseLibrarySignals();
    close(readEnd_);
    close(writeEnd_);
}

SignalPipe::Arrived SignalPipe::take() {
    Arrived arrived;
    unsigned char numbers[64];
    ssize_t count;
    while ((count = read(readEnd_, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (numbers[i] == SIGWINCH) {
                arrived.resized = true;
            } else if (isStopRequest(numbers[i])) {
                arrived.stopAsked = true;
            } else if (!arrived.ending) {
                arrived.ending = numbers[i];
            }
        }
    }
    signalfd_siginfo info;
    while (read(librarySignals_, &info, sizeof info) == sizeof info) {
        if (!arrived.ending) {
            arrived.ending = static_cast<int>(info.ssi_signo);
        }
    }
    return arrived;
}

} // namespace console
