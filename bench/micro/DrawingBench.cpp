// Drawing a changed screen with the program's terminal code on a pseudo-terminal: the time to
// draw a frame and, read on the other side, the bytes each frame costs.
#include "DrawingBench.hpp"

#include "PtyDisplay.hpp"
#include "RecordedScreens.hpp"

#include "builder/EchoStrip.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace bench {

namespace {

PtyDisplay *display = nullptr;

constexpr char echoedKey = 't';
// "Print path+" fits seven times in a row of the strip, which has ten rows.
constexpr int echoesInStrip = 7 * (builder::echoStripLastRow - builder::echoStripFirstRow + 1);

// Shows a screen that is not measured, so that the next frame starts from it.
void showFirst(const console::Screen &screen) {
    shownOn().draw(screen);
    shownOn().takeFrame();
}

void showUncounted(benchmark::State &state, const console::Screen &screen) {
    state.PauseTiming();
    showFirst(screen);
    state.ResumeTiming();
}

void drawCounted(benchmark::State &state, const console::Screen &screen, double &bytes) {
    shownOn().draw(screen);
    state.PauseTiming();
    bytes += static_cast<double>(shownOn().takeFrame().size());
    state.ResumeTiming();
}

void reportBytes(benchmark::State &state, double bytes) {
    state.counters["bytes_per_frame"] =
        benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

console::Screen filledScreen(char first) {
    console::Screen screen;
    screen.setColours({console::brightWhite, console::red, false, console::blue});
    screen.clear();
    for (int row = 1; row <= console::screenRows; ++row) {
        for (int column = 1; column <= console::screenColumns; ++column) {
            screen.moveCursor(row, column);
            screen.writeGlyphInRow(static_cast<std::uint8_t>(first + (row + column) % 26));
        }
    }
    return screen;
}

const std::vector<console::Screen> &echoScreens() {
    static const std::vector<console::Screen> screens =
        recordScreens(std::vector<console::KeyText>(echoesInStrip, std::string(1, echoedKey)));
    return screens;
}

const console::Screen &startScreen() {
    return echoScreens().front();
}

// Every cell changes, in character, between one frame and the next.
void drawFullScreen(benchmark::State &state) {
    const console::Screen screens[2] = {filledScreen('A'), filledScreen('a')};
    showFirst(screens[1]);
    double bytes = 0;
    int next = 0;
    for (auto _ : state) {
        drawCounted(state, screens[next], bytes);
        next = 1 - next;
    }
    reportBytes(state, bytes);
}
BENCHMARK(drawFullScreen)->Unit(benchmark::kMicrosecond);

// The program's start screen over a blank red one, as at start-up.
void drawStartScreen(benchmark::State &state) {
    console::Screen blank;
    blank.setColours({console::brightWhite, console::red, false, console::blue});
    blank.clear();
    double bytes = 0;
    for (auto _ : state) {
        showUncounted(state, blank);
        drawCounted(state, startScreen(), bytes);
    }
    reportBytes(state, bytes);
}
BENCHMARK(drawStartScreen)->Unit(benchmark::kMicrosecond);

// One more "Print path+" on the echo strip, frame after frame as the program shows them.
void drawOneEcho(benchmark::State &state) {
    const std::vector<console::Screen> &screens = echoScreens();
    double bytes = 0;
    std::size_t next = screens.size();
    for (auto _ : state) {
        if (next == screens.size()) {
            showUncounted(state, screens.front());
            next = 1;
        }
        drawCounted(state, screens[next++], bytes);
    }
    reportBytes(state, bytes);
}
BENCHMARK(drawOneEcho)->Unit(benchmark::kMicrosecond);

// One cell of the start screen changes and changes back.
void drawOneCell(benchmark::State &state) {
    console::Screen changed = startScreen();
    changed.moveCursor(builder::echoStripFirstRow + 5, console::screenColumns / 2);
    changed.writeGlyphInRow('x');
    const console::Screen *screens[2] = {&changed, &startScreen()};
    showFirst(startScreen());
    double bytes = 0;
    int next = 0;
    for (auto _ : state) {
        drawCounted(state, *screens[next], bytes);
        next = 1 - next;
    }
    reportBytes(state, bytes);
}
BENCHMARK(drawOneCell)->Unit(benchmark::kMicrosecond);

// The same screen again: what a frame costs when nothing changed.
void drawUnchanged(benchmark::State &state) {
    showFirst(startScreen());
    double bytes = 0;
    for (auto _ : state) {
        drawCounted(state, startScreen(), bytes);
    }
    reportBytes(state, bytes);
}
BENCHMARK(drawUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace

void useDisplay(PtyDisplay &shown) {
    display = &shown;
}

PtyDisplay &shownOn() {
    if (display == nullptr) {
        throw std::logic_error("no display for the benchmarks on a pseudo-terminal");
    }
    return *display;
}

} // namespace bench
