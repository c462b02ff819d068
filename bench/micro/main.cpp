// The micro-benchmarks: the screen model, and drawing with the terminal code on a
// pseudo-terminal. The terminal code takes over standard input and output for the run, so the
// results go to a copy of standard output made before.
#include "DrawingBench.hpp"
#include "PtyDisplay.hpp"

#include <benchmark/benchmark.h>

#include <ext/stdio_filebuf.h>
#include <iostream>
#include <unistd.h>

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const int resultsFd = dup(STDOUT_FILENO);
    const bool colour = isatty(resultsFd) != 0;
    __gnu_cxx::stdio_filebuf<char> results(resultsFd, std::ios::out);
    std::streambuf *const standardOutput = std::cout.rdbuf(&results);
    {
        bench::PtyDisplay display;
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
