// The screen model on its own: writing characters, printing a row, scrolling.
#include "NullTerminal.hpp"

#include "console/Console.hpp"
#include "console/screen/Screen.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

namespace {

constexpr int middleRow = 12;

const std::string &fullRow() {
    static const std::string row = [] {
        std::string text;
        for (int column = 0; column < console::screenColumns; ++column) {
            text += static_cast<char>('A' + column % 26);
        }
        return text;
    }();
    return row;
}

// 80 characters by the character rule; the last one steps to the next row.
void writeCharacterRow(benchmark::State &state) {
    console::Screen screen;
    for (auto _ : state) {
        screen.moveCursor(middleRow, 1);
        for (const char c : fullRow()) {
            screen.writeCharacter(static_cast<std::uint8_t>(c));
        }
        benchmark::DoNotOptimize(screen.version());
    }
    state.SetItemsProcessed(state.iterations() * console::screenColumns);
}
BENCHMARK(writeCharacterRow);

void printTextRow(benchmark::State &state) {
    NullTerminal terminal;
    console::SystemClock clock;
    console::Console console(terminal, clock);
    for (auto _ : state) {
        console.locate(middleRow, 1);
        console.printText(fullRow());
        benchmark::DoNotOptimize(console.screen().version());
    }
    state.SetItemsProcessed(state.iterations() * console::screenColumns);
}
BENCHMARK(printTextRow);

// A line step from row 24 scrolls rows 1 to 24 up by one.
void lineStepScroll(benchmark::State &state) {
    console::Screen screen;
    for (auto _ : state) {
        screen.moveCursor(console::scrollWindowBottom, 1);
        screen.lineStep();
        benchmark::DoNotOptimize(screen.version());
    }
}
BENCHMARK(lineStepScroll);

// A line step in the middle of the screen only moves the cursor.
void lineStepNoScroll(benchmark::State &state) {
    console::Screen screen;
    for (auto _ : state) {
        screen.moveCursor(middleRow, 1);
        screen.lineStep();
        benchmark::DoNotOptimize(screen.version());
    }
}
BENCHMARK(lineStepNoScroll);

} // namespace

} // namespace bench
