/*
 * Finds the prompt to show and turns it into text or a screen. promptToShow picks the source: a
 * configuration path wins over a batch file name, and without one promptOnDrive looks on the drive
 * or the host. A failed lookup comes back as the PromptFileProblem alternative, while a found line
 * goes to explanation or previewScreen.
 */
#include "ExplainAndPreview.hpp"

#include "Host.hpp"
#include "console/base/Clock.hpp"
#include "dosprompt/DosClock.hpp"
#include "dosprompt/Explanation.hpp"
#include "dosprompt/HostEntry.hpp"
#include "dosprompt/PrintableText.hpp"
#include "dosprompt/PromptPreview.hpp"

namespace explainandpreview {

namespace {

// A name with this in it is a host path, not a DOS name.
constexpr char hostSeparator = '/';

} // namespace

std::variant<dosprompt::PromptLine, dosprompt::PromptFileProblem>
promptOnDrive(const console::DosDrive &drive, const std::optional<std::string> &name,
              const dosprompt::DosModel &dos) {
    console::FileSystem &fileSystem = drive.fileSystem();
    // "./my.bat" is read from the host and "MY.BAT" from the drive. With no name this stays false,
    // so the default startup file is looked up on the drive.
    const bool hostPath = name && name->find(hostSeparator) != std::string::npos;
    const std::string named = name.value_or(std::string(dosprompt::startupBatchFile));
    auto found = hostPath ? dosprompt::loadHostPromptLine(fileSystem, named, dos)
                          : dosprompt::loadPromptLine(drive, named, dos);
    // Where no file is found, what stands there instead is named.
    auto *problem = std::get_if<dosprompt::PromptFileProblem>(&found);
    // Only the message is changed, in place through the pointer into found; noSuchFile stays set,
    // and other problems keep their own wording.
    if (problem != nullptr && problem->noSuchFile) {
        const auto refused =
            hostPath ? dosprompt::refusedHostEntry(named) : dosprompt::refusedEntry(drive, named);
        if (refused) {
            problem->message =
                (hostPath ? dosprompt::shownHostPath(named) : dosprompt::shownName(named)) + " " +
                *refused;
        }
    }
    return found;
}

std::variant<dosprompt::AutoexecPrompt, dosprompt::PromptFileProblem>
promptToShow(const console::DosDrive &drive, const std::optional<std::string> &name,
             const std::optional<std::string> &configurationPath, const dosprompt::DosModel &dos) {
    if (configurationPath) {
        // getenv gives null when HOME is unset; an empty text is then passed on in place of the
        // null pointer.
        const char *home = std::getenv("HOME");
        return dosprompt::loadAutoexecPrompt(drive.fileSystem(), *configurationPath,
                                             home != nullptr ? home : "", dos);
    }
    auto found = promptOnDrive(drive, name, dos);
    if (auto *problem = std::get_if<dosprompt::PromptFileProblem>(&found)) {
        return std::move(*problem);
    }
    return dosprompt::AutoexecPrompt{std::get<dosprompt::PromptLine>(std::move(found)), {}};
}

std::string notesText(const std::vector<std::string> &notes) {
    std::string text;
    for (const std::string &note : notes) {
        text += note + "\n";
    }
    return text;
}

std::string explanation(const dosprompt::PromptLine &prompt, const dosprompt::DosModel &dos) {
    return dosprompt::explanationText(prompt, dos);
}

console::Screen previewScreen(const dosprompt::PromptLine &prompt, const console::Clock &clock,
                              const dosprompt::DosModel &dos) {
    dosprompt::DosMachine machine;
    // The clock is read once per call, so the date and the time in one preview belong to the same
    // moment.
    machine.now = dosprompt::localDosDateTime(clock.wallTime());
    return dosprompt::previewScreen(dosprompt::textDosKeeps(prompt, dos), machine, dos);
}

} // namespace explainandpreview
