#include "console/terminal/StopAndContinue.hpp"

#include <csignal>
#include <utility>

namespace console {

namespace {

// Stops the program as a SIGTSTP does by default; returns once it goes on.
void stopAsByDefault() {
    struct sigaction ours {};
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTSTP, &byDefault, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

} // namespace

StopAndContinue::StopAndContinue(Steps steps) : steps_(std::move(steps)) {}

bool StopAndContinue::stopUnlessEnding(bool ending) {
    if (ending) {
        return false;
    }
    steps_.handBack();
    stopAsByDefault();
    steps_.setUpAgain();
    return true;
}

} // namespace console
