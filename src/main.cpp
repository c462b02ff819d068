#include "CommandLine.hpp"
#include "ExplainAndPreview.hpp"
#include "builder/Designer.hpp"
#include "builder/EndNotice.hpp"
#include "console/Clock.hpp"
#include "console/Console.hpp"
#include "console/ProgramExit.hpp"
#include "console/files/TextFiles.hpp"
#include "console/terminal/TerminfoTerminal.hpp"
#include "dosprompt/PrintableText.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>

namespace {

bool onTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// Allocates nothing, so that it can also say that memory ran out.
void say(std::FILE *stream, std::string_view message) {
    std::fprintf(stream, "%.*s: %.*s\n", static_cast<int>(cli::programName.size()),
                 cli::programName.data(), static_cast<int>(message.size()), message.data());
}

void complain(std::string_view message) {
    say(stderr, message);
}

// A command line that cannot stand: what is wrong with it, then the usage.
int refuseArguments(std::string_view message) {
    complain(message);
    std::fputs(cli::usageText().c_str(), stderr);
    return cli::exitUsageError;
}

// Said once the terminal is the shell's again, so that it stays there.
void tellTheShell(const std::optional<builder::EndNotice> &notice) {
    if (notice) {
        say(notice->stream == builder::NoticeStream::standardOutput ? stdout : stderr,
            notice->text);
    }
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

int runDesigner(const std::string &driveRoot, console::ColourChoice colours,
                const dosprompt::DosModel &dos) {
    console::SystemClock clock;
    console::TerminfoTerminal terminal(clock, console::settingsFromEnvironment(colours));
    console::Console console(terminal, clock);
    console::PosixFileSystem fileSystem;
    // A write past the file-size limit (ulimit -f) then fails, and is reported as a full disk,
    // instead of killing the program in the middle of a record.
    std::signal(SIGXFSZ, SIG_IGN);
    console::TextFiles files(console, fileSystem, driveRoot);
    builder::Designer designer(console, files, dos);
    const console::ProgramExit end = console.runToEnd([&] { designer.run(); });
    if (end.finalScreen() == console::FinalScreen::keep) {
        terminal.restoreLeaving(console.screen());
    } else {
        terminal.restore();
    }
    tellTheShell(builder::endNotice(designer.state().prompt, files.savedHostPath()));
    return end.status();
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
    case cli::Request::badColours:
        return refuseArguments("option \"--colours\" needs pc or terminal");
    case cli::Request::badDos:
        return refuseArguments("option \"--dos\" needs msdos, dosbox-x or freedos");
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
        auto found =
            explainandpreview::promptOnDrive(drive, commandLine.promptFile, commandLine.dosModel());
        if (const auto *problem = std::get_if<dosprompt::PromptFileProblem>(&found)) {
            complain(problem->message);
            return console::exitAfterError;
        }
        prompt = std::get<dosprompt::PromptLine>(std::move(found));
    }
    if (commandLine.request == cli::Request::explainPrompt) {
        return printAndExit(explainandpreview::explanation(*prompt, commandLine.dosModel()));
    }
    if (!onTerminal()) {
        complain("needs a terminal: standard input and output must be a terminal");
        return console::exitAfterError;
    }
    if (prompt) {
        return explainandpreview::runPreview(*prompt, commandLine.colours, commandLine.dosModel());
    }
    return runDesigner(drive, commandLine.colours, commandLine.dosModel());
}

} // namespace

// Whatever fails below ends the program with one line on standard error, never an abort; the
// terminal has been put back by then, on the way out of runDesigner or runPreview.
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
