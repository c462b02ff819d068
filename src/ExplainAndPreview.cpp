#include "ExplainAndPreview.hpp"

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
promptOnDrive(const console::DosDrive &drive, const std::optional<std::string> &name) {
    console::FileSystem &fileSystem = drive.fileSystem();
    const bool hostPath = name && name->find(hostSeparator) != std::string::npos;
    const std::string named = name.value_or(std::string(dosprompt::startupBatchFile));
    auto found = hostPath ? dosprompt::loadHostPromptLine(fileSystem, named)
                          : dosprompt::loadPromptLine(drive, named);
    // Where no file is found, what stands there instead is named.
    auto *problem = std::get_if<dosprompt::PromptFileProblem>(&found);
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

std::string explanation(const dosprompt::PromptLine &prompt) {
    return dosprompt::explanationText(prompt);
}

console::Screen previewScreen(const dosprompt::PromptLine &prompt, const console::Clock &clock) {
    dosprompt::DosMachine machine;
    machine.now = dosprompt::localDosDateTime(clock.wallTime());
    return dosprompt::previewScreen(dosprompt::textDosKeeps(prompt), machine);
}

} // namespace explainandpreview
