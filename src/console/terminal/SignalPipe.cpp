#include "console/terminal/SignalPipe.hpp"

#include "console/terminal/LinuxCalls.hpp"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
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
    signalWriteEnd = writeEnd_;

    struct sigaction action {};
    action.sa_sigaction = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    std::vector<int> numbers = endingSignals();
    numbers.insert(numbers.end(), {SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU});
    for (const int number : numbers) {
        Caught caught{number, {}};
        if (sigaction(number, &action, &caught.previous) == 0) {
            caught_.push_back(caught);
        }
    }
}

SignalPipe::~SignalPipe() {
    for (const Caught &caught : caught_) {
        sigaction(caught.number, &caught.previous, nullptr);
    }
    signalWriteEnd = -1;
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
    return arrived;
}

void SignalPipe::stopHere() {
    struct sigaction ours {};
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTSTP, &byDefault, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

} // namespace console
