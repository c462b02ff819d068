#include "ExplainAndPreview.hpp"

#include "console/Clock.hpp"
#include "console/Console.hpp"
#include "console/ProgramExit.hpp"
#include "console/terminal/TerminfoTerminal.hpp"
#include "dosprompt/DosClock.hpp"
#include "dosprompt/Explanation.hpp"
#include "dosprompt/HostEntry.hpp"
#include "dosprompt/PrintableText.hpp"
#include "dosprompt/PromptPreview.hpp"

#include <filesystem>
#include <system_error>

namespace explainandpreview {

std::variant<std::string, dosprompt::PromptFileProblem>
driveRoot(const std::optional<std::string> &drive) {
    if (!drive) {
        return std::filesystem::current_path().string();
    }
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

namespace {

// A name with this in it is a host path, not a DOS name.
constexpr char hostSeparator = '/';

} // namespace

std::variant<dosprompt::PromptLine, dosprompt::PromptFileProblem>
promptOnDrive(const std::string &driveRoot, const std::optional<std::string> &name,
              const dosprompt::DosModel &dos) {
    console::PosixFileSystem fileSystem;
    const bool hostPath = name && name->find(hostSeparator) != std::string::npos;
    const std::string named = name.value_or(std::string(dosprompt::startupBatchFile));
    auto found = hostPath ? dosprompt::loadHostPromptLine(fileSystem, named, dos)
                          : dosprompt::loadPromptLine(fileSystem, driveRoot, named, dos);
    // Where no file is found, what stands there instead is named.
    auto *problem = std::get_if<dosprompt::PromptFileProblem>(&found);
    if (problem != nullptr && problem->noSuchFile) {
        const auto refused = hostPath ? dosprompt::refusedHostEntry(named)
                                      : dosprompt::refusedEntry(driveRoot, named);
        if (refused) {
            problem->message =
                (hostPath ? dosprompt::shownHostPath(named) : dosprompt::shownName(named)) + " " +
                *refused;
        }
    }
    return found;
}

std::string explanation(const dosprompt::PromptLine &prompt, const dosprompt::DosModel &dos) {
    return dosprompt::explanationText(prompt, dos);
}

int runPreview(const dosprompt::PromptLine &prompt, console::ColourChoice colours,
               const dosprompt::DosModel &dos) {
    console::SystemClock clock;
    console::TerminfoTerminal terminal(clock, console::settingsFromEnvironment(colours));
    console::Console console(terminal, clock);
    dosprompt::DosMachine machine;
    machine.now = dosprompt::localDosDateTime(clock.wallTime());
    try {
        console.display(
            dosprompt::previewScreen(dosprompt::textDosKeeps(prompt, dos), machine, dos));
        console.letKeysActUnseen();
        console.waitPcKey();
    } catch (const console::ProgramExit &exit) {
        const console::ProgramExit ending = console.completeEnding(exit);
        terminal.restore();
        return ending.status();
    }
    terminal.restore();
    return console::exitNormal;
}

} // namespace explainandpreview
