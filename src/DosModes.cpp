/*
 * Finds the directory that stands for the DOS drive, loads a batch file's prompt line from it, and
 * either explains that line as text or shows it full-screen. A bad directory or file comes back as
 * a PromptFileProblem in the variant, so a caller has to test the result before passing it on. The
 * preview alone takes over the terminal, and gives back an exit status.
 */
#include "DosModes.hpp"

#include "builder/CodeCatalogue.hpp"
#include "console/Clock.hpp"
#include "console/Console.hpp"
#include "console/ProgramExit.hpp"
#include "console/terminal/TerminfoTerminal.hpp"
#include "dosprompt/DosClock.hpp"
#include "dosprompt/Explanation.hpp"
#include "dosprompt/PrintableText.hpp"
#include "dosprompt/PromptPreview.hpp"

#include <filesystem>
#include <system_error>

namespace modes {

std::variant<std::string, dosprompt::PromptFileProblem>
driveRoot(const std::optional<std::string> &drive) {
    if (!drive) {
        return std::filesystem::current_path().string();
    }
    // With an error code passed in, a path that cannot be looked up does not throw; the status
    // alone picks the message.
    std::error_code error;
    const auto status = std::filesystem::status(*drive, error);
    const std::string shown = "--drive \"" + dosprompt::withControlsShown(*drive) + "\": ";
    if (!std::filesystem::exists(status)) {
        return dosprompt::PromptFileProblem{shown + "no such directory"};
    }
    if (!std::filesystem::is_directory(status)) {
        return dosprompt::PromptFileProblem{shown + "not a directory"};
    }
    return std::filesystem::absolute(*drive).lexically_normal().string();
}

std::variant<dosprompt::PromptLine, dosprompt::PromptFileProblem>
promptOnDrive(const std::string &driveRoot, const std::optional<std::string> &dosName) {
    console::PosixFileSystem fileSystem;
    return dosprompt::loadPromptLine(fileSystem, driveRoot,
                                     dosName.value_or(std::string(dosprompt::startupBatchFile)));
}

std::string explanation(const dosprompt::PromptLine &prompt) {
    builder::CodeCatalogue catalogue;
    builder::loadCatalogue(catalogue);
    return dosprompt::explanationText(prompt, catalogue);
}

int runPreview(const dosprompt::PromptLine &prompt) {
    console::SystemClock clock;
    console::TerminfoTerminal terminal(clock);
    console::Console console(terminal, clock);
    dosprompt::DosMachine machine;
    // The time is read once, before drawing, so the preview shows a fixed moment.
    machine.now = dosprompt::localDosDateTime(clock.wallTime());
    try {
        console.display(dosprompt::previewScreen(prompt.text, machine));
        console.letKeysActUnseen();
        console.awaitKey();
    } catch (const console::ProgramExit &exit) {
        // Both ways out restore the terminal before the status is returned.
        terminal.restore();
        return exit.status();
    }
    terminal.restore();
    return console::exitNormal;
}

} // namespace modes
