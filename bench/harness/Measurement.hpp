#pragma once

#include "ObservedProgram.hpp"
#include "Subject.hpp"

#include <map>
#include <string>
#include <vector>

namespace bench {

enum class Figure {
    startUpMs,                   // to the first complete frame
    startOutputEndMs,            // to the last byte of the start screen
    startBytes,                  // everything written until the start screen was complete and quiet
    startReads,                  // reads it took this side to take those bytes
    startRequests,               // requests to the terminal in them (a cursor report, say)
    acceptedKeyBytes,            // per accepted key
    leastColoursSet,             // the fewest bytes that could draw it with the colours set
    leastOneColourChange,        // the same with one colour change
    acceptedOverLeastColoursSet, // bytes per accepted key over those fewest
    acceptedOverLeastOneColourChange,
    refusedKeyBytes,     // per refused key
    acceptedLatencyMs,   // key written to first byte of its answer
    refusedLatencyMs,    // key written to the bell
    menuIdleCpuPercent,  // of one core, while waiting for a key at the first screen
    menuIdleTickPercent, // the same from utime + stime (10 ms resolution)
    menuIdleWakeups,     // per second
    menuIdleBytes,       // written while nothing was typed
    secondIdleCpuPercent,
    secondIdleTickPercent,
    secondIdleWakeups,
    peakResidentKib,
};

using Samples = std::map<Figure, std::vector<double>>;

struct RunSettings {
    Milliseconds idle{3000};
    int keysPerRun = 3;
    // No output for this long ends the answer to a key.
    Milliseconds keyQuiet{100};
    // Longer than a beep, so that the bell of the next refused key is not held back behind
    // the tone of the one before.
    Milliseconds refusedKeyQuiet{300};
    // No output for this long ends the start screen.
    Milliseconds startQuiet{300};
    Milliseconds timeout{10000};
};

// The bytes of one run, kept to show what a program writes.
struct Transcript {
    std::string startOutput;
    std::string acceptedKeyOutput;
    std::string refusedKeyOutput;
    std::vector<std::string> startScreen;
    // How many reads brought the start screen, which of them completed it, and what the
    // terminal answered in that time.
    std::size_t startReads = 0;
    std::size_t completingRead = 0;
    std::string terminalAnswers;
};

// Starts the subject once in a fresh terminal, measures it and adds the figures to the samples:
// one of each figure per run, so that the n-th figures of two subjects come from the same round.
void measureOnce(const Subject &subject, const RunSettings &settings, Samples &samples,
                 Transcript *transcript = nullptr);

} // namespace bench
