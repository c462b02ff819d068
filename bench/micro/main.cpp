// The micro-benchmarks: the screen model, and drawing with the terminal code on a
// pseudo-terminal. The terminal code takes over standard input and output for the run, so the
// results go to a copy of standard output made before. --colours pc draws in the PC's own
// 24-bit colours, as on a terminal known to show them; by default in the palette of the
// 256-colour xterm the display is.
#include "DrawingBench.hpp"
#include "PtyDisplay.hpp"

#include <benchmark/benchmark.h>

#include <ext/stdio_filebuf.h>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace {

// Takes "--colours pc" or "--colours terminal" out of the arguments.
console::ColourChoice takeColourChoice(int &argc, char **argv) {
    console::ColourChoice colours = console::ColourChoice::automatic;
    for (int at = 1; at + 1 < argc; ++at) {
        if (std::string_view(argv[at]) != "--colours") {
            continue;
        }
        const std::string_view value = argv[at + 1];
        colours = value == "pc" ? console::ColourChoice::pc : console::ColourChoice::terminal;
        for (int rest = at; rest + 2 <= argc; ++rest) {
            argv[rest] = argv[rest + 2];
        }
        argc -= 2;
        break;
    }
    return colours;
}

} // namespace

int main(int argc, char **argv) {
    const console::ColourChoice colours = takeColourChoice(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const int resultsFd = dup(STDOUT_FILENO);
    const bool colour = isatty(resultsFd) != 0;
    __gnu_cxx::stdio_filebuf<char> results(resultsFd, std::ios::out);
    std::streambuf *const standardOutput = std::cout.rdbuf(&results);
    {
        bench::PtyDisplay display(colours);
        bench::useDisplay(display);
        benchmark::ConsoleReporter reporter(colour ? benchmark::ConsoleReporter::OO_Defaults
                                                   : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    std::cout.flush();
    std::cout.rdbuf(standardOutput);
    benchmark::Shutdown();
    return 0;
}
