#pragma once

// The calls of the POSIX backend that only Linux has, in one place: a port to another POSIX
// system (macOS) replaces what stands here and nothing else of the terminal layer.
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace console {

// A pipe whose two ends are non-blocking and closed on exec, made in one step; 0, or -1 with
// errno.
inline int openNonBlockingPipe(int (&ends)[2]) {
    return pipe2(ends, O_NONBLOCK | O_CLOEXEC);
}

// The signals beyond POSIX's that end a program by default and are no fault of its own: the
// power failure, the coprocessor's stack fault, and the real-time signals (from SIGRTMIN, which
// leaves out the ones the C library keeps for itself).
inline std::vector<int> linuxEndingSignals() {
    std::vector<int> numbers{SIGPWR, SIGSTKFLT};
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
        numbers.push_back(number);
    }
    return numbers;
}

} // namespace console
