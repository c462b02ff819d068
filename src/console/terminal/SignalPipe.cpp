#include "console/terminal/SignalPipe.hpp"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace console {

namespace {

volatile sig_atomic_t signalWriteEnd = -1;

extern "C" void noteSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds enough to wake the program; the byte may be dropped.
    [[maybe_unused]] const auto written = write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalPipe::SignalPipe() {
    if (signalWriteEnd != -1) {
        throw std::logic_error("only one signal pipe may exist");
    }
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    signalWriteEnd = writeEnd_;

    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < signals_.size(); ++i) {
        sigaction(signals_[i], &action, &previous_[i]);
    }
}

SignalPipe::~SignalPipe() {
    for (std::size_t i = 0; i < signals_.size(); ++i) {
        sigaction(signals_[i], &previous_[i], nullptr);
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
            } else if (numbers[i] == SIGTSTP) {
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
