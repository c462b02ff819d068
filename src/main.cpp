#include "CommandLine.hpp"
#include "DriveFolder.hpp"
#include "ExplainAndPreview.hpp"
#include "Host.hpp"
#include "ProgramRun.hpp"
#include "ShellLine.hpp"
#include "console/base/ProgramExit.hpp"
#include "dosprompt/PrintableText.hpp"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace {

void complain(std::string_view message) {
    cli::writeForTheShell(stderr, message);
}

// A command line that cannot stand: what is wrong with it, then the usage.
int refuseArguments(std::string_view message) {
    complain(message);
    std::fputs(cli::usageText().c_str(), stderr);
    return cli::exitUsageError;
}

// Help, the version and an explanation go to standard output, as every line for the shell
// goes; a failure to write them is an error like any other, not a silent success.
int printAndExit(const std::string &text) {
    std::fputs(cli::textForTheShell(text).c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        complain("cannot write to standard output");
        return console::exitAfterError;
    }
    return cli::exitHelped;
}

int run(std::span<const char *const> arguments) {
    const cli::CommandLine commandLine = cli::parseCommandLine(arguments);
    switch (commandLine.request) {
    case cli::Request::showHelp:
        return printAndExit(cli::usageText());
    case cli::Request::showVersion:
        return printAndExit(cli::versionText());
    case cli::Request::unknownArgument:
        return refuseArguments("unexpected argument \"" +
                               dosprompt::withControlsShown(commandLine.offending) + "\"");
    case cli::Request::missingDirectory:
        return refuseArguments("option \"" + dosprompt::withControlsShown(commandLine.offending) +
                               "\" needs a directory");
    case cli::Request::missingConfiguration:
        return refuseArguments("option \"--conf\" needs a file");
    case cli::Request::badColours:
        return refuseArguments("option \"--colours\" needs pc or terminal");
    case cli::Request::badDos:
        return refuseArguments("option \"--dos\" needs msdos, dosbox-x or freedos");
    case cli::Request::runDesigner:
    case cli::Request::explainPrompt:
    case cli::Request::previewPrompt:
        break;
    }
    console::HostFileSystem fileSystem;
    auto opened = cli::openDriveFolder(fileSystem, commandLine.drive);
    if (const auto *problem = std::get_if<cli::DriveProblem>(&opened)) {
        complain(problem->message);
        return problem->status;
    }
    const console::DosDrive &drive = std::get<console::DosDrive>(opened);
    // --explain and --preview read their batch file before anything else.
    std::optional<dosprompt::PromptLine> prompt;
    std::string notes;
    if (commandLine.request != cli::Request::runDesigner) {
        auto found = explainandpreview::promptToShow(
            drive, commandLine.promptFile, commandLine.configuration, commandLine.dosModel());
        if (const auto *problem = std::get_if<dosprompt::PromptFileProblem>(&found)) {
            complain(problem->message);
            return console::exitAfterError;
        }
        auto &shown = std::get<dosprompt::AutoexecPrompt>(found);
        prompt = std::move(shown.prompt);
        notes = explainandpreview::notesText(shown.notes);
    }
    if (commandLine.request == cli::Request::explainPrompt) {
        return printAndExit(notes +
                            explainandpreview::explanation(*prompt, commandLine.dosModel()));
    }
    if (!console::onTerminal()) {
        complain("needs a terminal: standard input and output must be a terminal");
        return console::exitAfterError;
    }
    if (prompt) {
        // Left under the screen, so that they are there once it is gone.
        std::fputs(notes.c_str(), stderr);
    }
    cli::ProgramRun programRun(commandLine.colours);
    return prompt
               ? programRun.runPreview(*prompt, commandLine.dosModel())
               : programRun.runDesigner(drive, commandLine.configuration, commandLine.dosModel());
}

} // namespace

// Whatever fails below ends the program with one line on standard error, never an abort; the
// terminal has been put back by then, on the way out of the program's run.
int main(int argc, char **argv) {
    try {
        return run(std::span<const char *const>(argv + 1, argc > 0 ? argc - 1 : 0));
    } catch (const std::bad_alloc &) {
        complain("out of memory");
        return console::exitAfterError;
    } catch (const std::exception &error) {
        complain(error.what());
        return console::exitAfterError;
    }
}
