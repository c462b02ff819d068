#pragma once

#include <functional>

namespace console {

// A request to stop (SIGTSTP, or SIGTTIN or SIGTTOU sent by a user) carried out: the terminal
// handed back as it was found, the program stopped as SIGTSTP stops it by default, and once it
// goes on, the terminal set up again and the screen drawn anew: the shell may have used the
// terminal meanwhile.
class StopAndContinue {
public:
    struct Steps {
        std::function<void()> handBack;   // the terminal as it was found
        std::function<void()> setUpAgain; // the program's terminal again, the screen redrawn
    };
    explicit StopAndContinue(Steps steps);

    // Stops the program for a request to stop and returns once it goes on, unless the program
    // must end: its end, which hands the terminal back anyway, would then wait for whoever lets
    // it go on. Whether it stopped.
    bool stopUnlessEnding(bool ending);

private:
    Steps steps_;
};

} // namespace console
