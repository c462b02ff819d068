#pragma once

#include "builder/DesignerState.hpp"
#include "console/Console.hpp"

namespace builder {

// The program driver: start-up, then the main loop until an action ends the program.
class Designer {
public:
    // With a configuration, the save's "any other key" adds the line to its [autoexec]. The
    // line is designed for the DOS (by default MS-DOS 6.22).
    Designer(console::Console &console, console::TextFiles &files,
             console::HostFileRewrite *configuration = nullptr,
             const dosprompt::DosModel &dos = dosprompt::msDos);

    // Runs start-up and the main loop; leaves only by a console::ProgramExit.
    [[noreturn]] void run();

    void startUp();
    [[noreturn]] void mainLoop();
    // Acts on one key text as the main loop does.
    void handleKey(const console::KeyText &key);

    const DesignerState &state() const { return state_; }
    // Where on the host the saved line went; none before a save.
    const std::optional<std::string> &savedHostPath() const;

private:
    DesignerState state_;
};

} // namespace builder
