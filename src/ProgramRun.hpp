#pragma once

#include "Host.hpp"
#include "console/Console.hpp"
#include "console/base/Clock.hpp"
#include "console/base/ProgramExit.hpp"
#include "console/files/DosDrive.hpp"
#include "console/terminal/ColourChoice.hpp"
#include "dosprompt/PromptFile.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// The one owner of a run on the terminal. It sets up the terminal, the console and, for the
// designer, the files, each step registering what undoes it; runs the designer or the
// preview; and carries out the whole end in one place, `end`: the files closed (or their
// append undone), the screen left behind chosen, the terminal handed back, and then the line
// for the shell. A signal or a terminal that went away reaches it as an end like any other,
// through the console. An exception other than the end still undoes every step, on the way
// out of the run.
class ProgramRun {
public:
    explicit ProgramRun(console::ColourChoice colours);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // Each gives the status to exit with.
    // With a configuration, a save may go into its [autoexec] instead of \AUTOEXEC.BAT.
    // The line is designed for the DOS.
    int runDesigner(const console::DosDrive &drive, const std::optional<std::string> &configuration,
                    const dosprompt::DosModel &dos);
    // Any key ends the preview, the break key too, with status 0, and the shell gets its
    // screen back.
    // The prompt is drawn as the DOS draws it.
    int runPreview(const dosprompt::PromptLine &prompt, const dosprompt::DosModel &dos);

private:
    // What undoes a step of the set-up; it may turn the end into another (a failure to close
    // a file becomes the end).
    using Undo = std::function<void(console::ProgramExit &end)>;
    void registerUndo(Undo undo) { undoSteps_.push_back(std::move(undo)); }
    // The whole end; the line for the shell, if any, is made once the files are closed.
    using ShellLine = std::function<void()>;
    int end(console::ProgramExit exit, const ShellLine &tellTheShell);
    // Every step still set up undone, the last first, each once.
    void undoSetUp(console::ProgramExit &end);

    console::SystemClock clock_;
    std::vector<Undo> undoSteps_;
    std::optional<console::HostTerminal> terminal_;
    std::optional<console::Console> console_;
};

} // namespace cli
