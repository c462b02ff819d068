#pragma once

#include <csignal>
#include <cstdint>
#include <optional>
#include <vector>

namespace console {

// Turns the signals the terminal cares about into bytes on a pipe, so that a wait on the
// terminal's input also wakes for them: a window resize; every signal whose default action
// ends the program without a fault of its own (hang-up, termination, an interrupt or quit sent
// from outside, the user, timer, limit, I/O, power and real-time signals, a broken pipe), so
// that the terminal is put back first; and a request to stop (SIGTSTP, and SIGTTIN or SIGTTOU
// sent by a user), so that it is put back before the program stops and set up again after.
// The two real-time signals the C library keeps for itself (32 and 33) end the program in order
// too, taken from a signal file instead. Only one may exist at a time.
class SignalPipe {
public:
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe &) = delete;
    SignalPipe &operator=(const SignalPipe &) = delete;

    // The descriptor to wait on; readable while signals are waiting to be taken.
    int readEnd() const { return waitEnd_; }

    struct Arrived {
        bool resized = false;
        bool stopAsked = false;
        std::optional<int> ending; // the first of them that asks the program to end
    };
    // Everything that arrived since the last call.
    Arrived take();

private:
    struct Caught {
        int number;
        struct sigaction previous;
    };

    void takeLibrarySignals();
    void releaseLibrarySignals();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    int librarySignals_ = -1;
    int waitEnd_ = -1;
    std::uint64_t librarySignalsBlocked_ = 0;
    std::vector<Caught> caught_;
};

} // namespace console
