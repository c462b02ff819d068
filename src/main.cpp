#include "CommandLine.hpp"
#include "ExplainAndPreview.hpp"
#include "builder/Designer.hpp"
#include "console/Clock.hpp"
#include "console/Console.hpp"
#include "console/ProgramExit.hpp"
#include "console/files/TextFiles.hpp"
#include "console/terminal/TerminfoTerminal.hpp"
#include "dosprompt/PrintableText.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>
#include <variant>

namespace {

bool onTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

void complain(const std::string &message) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(cli::programName.size()),
                 cli::programName.data(), message.c_str());
}

// Help, the version and an explanation go to standard output; a failure to write them is an
// error like any other, not a silent success.
int printAndExit(const std::string &text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        complain("cannot write to standard output");
        return console::exitAfterError;
    }
    return cli::exitHelped;
}

int runDesigner(const std::string &driveRoot, console::ColourChoice colours) {
    console::SystemClock clock;
    console::TerminfoTerminal terminal(clock, console::settingsFromEnvironment(colours));
    console::Console console(terminal, clock);
    console::PosixFileSystem fileSystem;
    // A write past the file-size limit (ulimit -f) then fails, and is reported as a full disk,
    // instead of killing the program in the middle of a record.
    std::signal(SIGXFSZ, SIG_IGN);
    console::TextFiles files(console, fileSystem, driveRoot);
    builder::Designer designer(console, files);
    const console::ProgramExit end = console.runToEnd([&] { designer.run(); });
    if (end.finalScreen() == console::FinalScreen::keep) {
        terminal.restoreLeaving(console.screen());
    } else {
        terminal.restore();
    }
    return end.status();
}

} // namespace

int main(int argc, char **argv) {
    const cli::CommandLine commandLine =
        cli::parseCommandLine(std::span<const char *const>(argv + 1, argc > 0 ? argc - 1 : 0));
    switch (commandLine.request) {
    case cli::Request::showHelp:
        return printAndExit(cli::usageText());
    case cli::Request::showVersion:
        return printAndExit(cli::versionText());
    case cli::Request::unknownArgument:
        complain("unexpected argument \"" + dosprompt::withControlsShown(commandLine.offending) +
                 "\"");
        std::fputs(cli::usageText().c_str(), stderr);
        return cli::exitUsageError;
    case cli::Request::missingDirectory:
        complain("option \"" + dosprompt::withControlsShown(commandLine.offending) +
                 "\" needs a directory");
        std::fputs(cli::usageText().c_str(), stderr);
        return cli::exitUsageError;
    case cli::Request::badColours:
        complain("option \"--colours\" needs pc or terminal");
        std::fputs(cli::usageText().c_str(), stderr);
        return cli::exitUsageError;
    case cli::Request::runDesigner:
    case cli::Request::explainPrompt:
    case cli::Request::previewPrompt:
        break;
    }
    const auto driveRoot = explainandpreview::driveRoot(commandLine.drive);
    if (const auto *problem = std::get_if<dosprompt::PromptFileProblem>(&driveRoot)) {
        complain(problem->message);
        return cli::exitUsageError;
    }
    const std::string &drive = std::get<std::string>(driveRoot);
    // --explain and --preview read their batch file before anything else.
    std::optional<dosprompt::PromptLine> prompt;
    if (commandLine.request != cli::Request::runDesigner) {
        auto found = explainandpreview::promptOnDrive(drive, commandLine.promptFile);
        if (const auto *problem = std::get_if<dosprompt::PromptFileProblem>(&found)) {
            complain(problem->message);
            return console::exitAfterError;
        }
        prompt = std::get<dosprompt::PromptLine>(std::move(found));
    }
    if (commandLine.request == cli::Request::explainPrompt) {
        return printAndExit(explainandpreview::explanation(*prompt));
    }
    if (!onTerminal()) {
        complain("needs a terminal: standard input and output must be a terminal");
        return console::exitAfterError;
    }
    try {
        if (prompt) {
            return explainandpreview::runPreview(*prompt, commandLine.colours);
        }
        return runDesigner(drive, commandLine.colours);
    } catch (const std::exception &error) {
        // The terminal has been put back on the way out of runDesigner or runPreview.
        complain(error.what());
        return console::exitAfterError;
    }
}
