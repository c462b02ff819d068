// A paste: a long run of keys typed faster than the program takes them. Each run is one paste
// handled by the whole program, from start-up to its end; the time per key (items per second)
// must stay the same however long the paste is.
#include "DesignerRun.hpp"
#include "DrawingBench.hpp"
#include "PtyDisplay.hpp"

#include "console/Console.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace bench {

namespace {

// What a read of a terminal's input buffer of 4 KiB gives at most.
constexpr std::size_t keysInOneRead = 4096;
constexpr char refusedAtTheMenu = '1';
constexpr char quitWithNothingChosen = 'x';
constexpr char textEntryKey = 'w';

struct PasteTaken {};

// Hands the program the paste one read at a time, sounds nothing and shows nothing; ends the
// run when the program waits after the whole paste.
class PastingTerminal final : public console::Terminal {
public:
    explicit PastingTerminal(const std::string &keys) : keys_(keys) {}

    void show(const console::Screen &) override {}
    void takeKeys(console::KeyQueue &queue) override {
        const std::size_t end = std::min(keys_.size(), next_ + keysInOneRead);
        for (; next_ < end; ++next_) {
            queue.push(console::KeyText(1, keys_[next_]));
        }
    }
    void waitForInput(std::optional<console::TimePoint>) override {
        if (next_ == keys_.size()) {
            throw PasteTaken{};
        }
    }
    void sound(const console::Tone &) override {}

private:
    const std::string &keys_;
    std::size_t next_ = 0;
};

// The program from start-up on the terminal until it ends or the paste has been taken.
void runProgram(console::Terminal &terminal) {
    try {
        runDesigner(terminal);
    } catch (const PasteTaken &) {
    }
}

void setKeys(benchmark::State &state, std::size_t keys) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys));
}

// Keys the menu refuses, each asking for a beep.
void pasteOfRefusedKeysAtTheMenu(benchmark::State &state) {
    const std::string keys(static_cast<std::size_t>(state.range(0)), refusedAtTheMenu);
    for (auto _ : state) {
        PastingTerminal terminal(keys);
        runProgram(terminal);
    }
    setKeys(state, keys.size());
}
BENCHMARK(pasteOfRefusedKeysAtTheMenu)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A text far longer than a line: the line fills, every key after that is refused with the
// two refusal tones.
void pasteIntoTheTextEntry(benchmark::State &state) {
    const std::string keys =
        textEntryKey + std::string(static_cast<std::size_t>(state.range(0)), 'a') + "\r";
    for (auto _ : state) {
        PastingTerminal terminal(keys);
        runProgram(terminal);
    }
    setKeys(state, keys.size());
}
BENCHMARK(pasteIntoTheTextEntry)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The whole path from the bytes a pseudo-terminal delivers: the terminal code reads and
// decodes them, the program refuses each key at the menu, and the last key ends it.
void pasteOfRefusedKeysThroughThePty(benchmark::State &state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::string bytes = std::string(count, refusedAtTheMenu) + quitWithNothingChosen;
    PtyDisplay &display = shownOn();
    for (auto _ : state) {
        display.startTyping(bytes);
        runProgram(display.terminal());
        state.PauseTiming();
        display.finishTyping();
        display.takeFrame();
        state.ResumeTiming();
    }
    setKeys(state, bytes.size());
}
BENCHMARK(pasteOfRefusedKeysThroughThePty)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

} // namespace bench
