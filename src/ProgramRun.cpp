/*
 * Runs the designer or the preview between a set-up and an end that mirror each other. The
 * constructor and runDesigner push an undo step for what they set up, and undoSetUp pops them from
 * the back. One ProgramExit passes through the steps by reference, so a step can change the status
 * and final screen that later ones see. The destructor drains whatever steps are left if the
 * normal end was not completed.
 */
#include "ProgramRun.hpp"

#include "ExplainAndPreview.hpp"
#include "ShellLine.hpp"
#include "builder/Designer.hpp"
#include "builder/EndNotice.hpp"
#include "console/HostFileRewrite.hpp"
#include "console/files/TextFiles.hpp"

namespace cli {

using console::FinalScreen;
using console::ProgramExit;

ProgramRun::ProgramRun(console::ColourChoice colours) {
    terminal_.emplace(clock_, console::settingsFromEnvironment(colours));
    registerUndo([this](ProgramExit &end) {
        // Steps are undone backwards, so the console has settled its final screen before this one
        // hands that screen to the terminal.
        const bool leaveScreen = end.finalScreen() == FinalScreen::keep && console_;
        terminal_->handBack(leaveScreen ? &console_->screen() : nullptr);
    });
    console_.emplace(*terminal_, clock_);
    registerUndo([this](ProgramExit &end) { console_->settleFinalScreen(end.finalScreen()); });
}

// Reached with steps still set up only by an exception other than the end, which main then
// reports: the shell gets its screen back.
ProgramRun::~ProgramRun() {
    ProgramExit failure(console::exitAfterError, FinalScreen::handBack);
    try {
        undoSetUp(failure);
    } catch (...) {
        // The terminal's own destructor still puts it back.
    }
}

void ProgramRun::undoSetUp(ProgramExit &end) {
    while (!undoSteps_.empty()) {
        // The step is moved out and popped before it is called, so one that throws is not run
        // twice: the destructor then goes on with the steps below it.
        const Undo undo = std::move(undoSteps_.back());
        undoSteps_.pop_back();
        undo(end);
    }
}

int ProgramRun::end(ProgramExit exit, const ShellLine &tellTheShell) {
    undoSetUp(exit);
    // Once the terminal is the shell's again, so that the line stays there.
    if (tellTheShell) {
        tellTheShell();
    }
    // The status is read last, because an undo step may have replaced the exit.
    return exit.status();
}

int ProgramRun::runDesigner(const console::DosDrive &drive,
                            const std::optional<std::string> &configuration,
                            const dosprompt::DosModel &dos) {
    console::prepareForFileWrites();
    console::TextFiles files(*console_, *console_, drive);
    console_->setFileCloser([&files] { files.closeOrUndo(); });
    // Registered last and so undone first: a failure to close can still change the end before the
    // screen is settled and the terminal handed back.
    registerUndo([this](ProgramExit &end) { end = console_->closeFiles(end); });
    std::optional<console::HostFileRewrite> configurationFile;
    if (configuration) {
        configurationFile.emplace(*console_, *console_, drive.fileSystem(), *configuration);
    }
    builder::Designer designer(*console_, files, configurationFile ? &*configurationFile : nullptr,
                               dos);
    // The end comes back as a value, so the notice below can still read the designer's state
    // before this function returns.
    const ProgramExit exit = console_->runUntilEnd([&] { designer.run(); });
    return end(exit, [&] {
        if (const auto notice = builder::endNotice(
                designer.state().prompt, designer.savedHostPath(), designer.state().dos)) {
            writeForTheShell(notice->stream == builder::NoticeStream::standardOutput ? stdout
                                                                                     : stderr,
                             notice->text);
        }
    });
}

int ProgramRun::runPreview(const dosprompt::PromptLine &prompt, const dosprompt::DosModel &dos) {
    std::optional<ProgramExit> signalled;
    try {
        console_->replaceScreen(explainandpreview::previewScreen(prompt, clock_, dos));
        console_->letKeysActUnseen();
        console_->waitKeyOrBreak();
    } catch (const ProgramExit &exit) {
        // An end that arrives while the preview is drawn or waiting is kept, so that it goes
        // through the same undo steps as a key press and keeps its own status.
        signalled = exit;
    }
    return end(signalled.value_or(ProgramExit(console::exitNormal, FinalScreen::handBack)), {});
}

} // namespace cli
