#include "builder/Designer.hpp"
#include "console/Clock.hpp"
#include "console/Console.hpp"
#include "console/ProgramExit.hpp"
#include "console/TextFiles.hpp"
#include "console/terminal/NcursesTerminal.hpp"
#include "console/terminal/ScreenTranscript.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char *programName = "prompt-designer";

bool onTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

int runDesigner() {
    console::SystemClock clock;
    console::NcursesTerminal terminal(clock);
    console::Console console(terminal, clock);
    console::PosixFileSystem fileSystem;
    // Drive C: is the directory the program starts in.
    console::TextFiles files(console, fileSystem, std::filesystem::current_path().string());
    try {
        builder::Designer designer(console, files);
        designer.run();
    } catch (const console::ProgramExit &exit) {
        terminal.restore();
        if (exit.keepScreen()) {
            std::fputs(console::screenTranscript(console.screen()).c_str(), stdout);
            std::fflush(stdout);
        }
        return exit.status();
    }
}

} // namespace

int main() {
    if (!onTerminal()) {
        std::fprintf(stderr, "%s: needs a terminal: standard input and output must be a terminal\n",
                     programName);
        return console::exitAfterError;
    }
    try {
        return runDesigner();
    } catch (const std::exception &error) {
        // The terminal has been put back on the way out of runDesigner.
        std::fprintf(stderr, "%s: %s\n", programName, error.what());
        return console::exitAfterError;
    }
}
