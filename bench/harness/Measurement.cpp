/*
 * Runs a subject once from start to end and appends what was observed to the samples. The start
 * screen is read in bursts that are replayed to find the completing read; a subject that takes
 * keys is then measured idling, answering accepted and refused keys, on an optional second screen,
 * and for its peak memory. Each step works on the screen the step before left behind. A step that
 * does not get what it needs throws with the subject's name, and the figures added until then stay
 * in the samples.
 */
#include "Measurement.hpp"

#include "FrameReplay.hpp"
#include "pty/ProcessProbe.hpp"

#include <iterator>
#include <stdexcept>

namespace bench {

namespace {

constexpr double percent = 100;

double millisecondsBetween(Instant from, Instant to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] void failed(const Subject &subject, const std::string &what) {
    throw std::runtime_error(subject.name + ": " + what);
}

// Tells measureIdle where to file its results, so that the same code serves the first and the
// second screen; without a bytes figure the output is still read but not counted.
struct IdleFigures {
    Figure cpu;
    Figure ticks;
    Figure wakeups;
    std::optional<Figure> bytes;
};

// Waits without typing and counts what the program used meanwhile.
void measureIdle(ObservedProgram &program, const Subject &subject, const RunSettings &settings,
                 const IdleFigures &figures, Samples &samples) {
    const pid_t pid = program.process().pid();
    // The clock is read before the first count and after the last, so the measured time encloses
    // the counted work and the shares cannot come out too high through the cost of probing.
    const Instant from = BenchClock::now();
    const std::optional<pty::CpuCount> before = pty::cpuCount(pid);
    const Burst during = program.recordFor(settings.idle);
    const std::optional<pty::CpuCount> after = pty::cpuCount(pid);
    const Instant to = BenchClock::now();
    if (!before || !after || !program.process().running()) {
        failed(subject, "ended while waiting for a key");
    }
    const double seconds = std::chrono::duration<double>(to - from).count();
    // Nanoseconds to seconds: 3,000,000 ns of running in a wait of 3 s is 0.003 s, and 100 * 0.003
    // / 3 gives 0.1 percent.
    const double runSeconds = static_cast<double>(after->runNs - before->runNs) / 1e9;
    // Ticks are coarse: at 100 ticks per second, a single tick in 3 s already shows as about 0.33
    // percent.
    const double tickSeconds = static_cast<double>(after->ticks - before->ticks) /
                               static_cast<double>(pty::ticksPerSecond());
    samples[figures.cpu].push_back(percent * runSeconds / seconds);
    samples[figures.ticks].push_back(percent * tickSeconds / seconds);
    samples[figures.wakeups].push_back(
        static_cast<double>(after->voluntarySwitches - before->voluntarySwitches) / seconds);
    if (figures.bytes) {
        samples[*figures.bytes].push_back(static_cast<double>(during.size()));
    }
}

void measureKeys(ObservedProgram &program, const Subject &subject, const RunSettings &settings,
                 Samples &samples, Transcript *transcript) {
    for (int n = 0; n < settings.keysPerRun; ++n) {
        // The accepted key is chosen from the current screen, which is up to date because press
        // shows the emulator the whole answer before it returns.
        const KeyAnswer answer = program.press(subject.acceptedKey(program.screen()),
                                               settings.keyQuiet, settings.timeout);
        if (!answer.latencyMs()) {
            failed(subject, "did not answer an accepted key");
        }
        const auto bytes = static_cast<double>(answer.answer.size());
        samples[Figure::acceptedKeyBytes].push_back(bytes);
        samples[Figure::acceptedLatencyMs].push_back(*answer.latencyMs());
        // The least byte counts depend on which key of the run this is, so the subject is asked
        // with n; an answer of 12 bytes where 8 would do is filed as 1.5.
        if (subject.leastAcceptedBytes) {
            const LeastBytes least = subject.leastAcceptedBytes(n);
            const auto coloursSet = static_cast<double>(least.coloursSet);
            const auto oneChange = static_cast<double>(least.oneColourChange);
            samples[Figure::leastColoursSet].push_back(coloursSet);
            samples[Figure::leastOneColourChange].push_back(oneChange);
            samples[Figure::acceptedOverLeastColoursSet].push_back(bytes / coloursSet);
            samples[Figure::acceptedOverLeastOneColourChange].push_back(bytes / oneChange);
        }
        if (transcript && n == 0) {
            transcript->acceptedKeyOutput = answer.answer.bytes();
        }
    }
    // A refused key may go unanswered: it then adds 0 bytes but no latency, so the two lists can
    // differ in length.
    for (int n = 0; n < settings.keysPerRun; ++n) {
        const KeyAnswer answer =
            program.press(subject.refusedKey, settings.refusedKeyQuiet, settings.timeout);
        samples[Figure::refusedKeyBytes].push_back(static_cast<double>(answer.answer.size()));
        if (answer.latencyMs()) {
            samples[Figure::refusedLatencyMs].push_back(*answer.latencyMs());
        }
        if (transcript && n == 0) {
            transcript->refusedKeyOutput = answer.answer.bytes();
        }
    }
}

} // namespace

void measureOnce(const Subject &subject, const RunSettings &settings, Samples &samples,
                 Transcript *transcript) {
    ObservedProgram program(subject.command);
    // The time-out counts from the program's start and is shared by all the bursts below, so a
    // start that pauses often gets no extra time.
    const Instant deadline = program.started() + settings.timeout;
    FrameReplay replay(subject.command.rows, subject.command.columns, subject.startScreenComplete);
    Burst start;
    // The output is read until it has been quiet for a while, and only then looked at; a start
    // that pauses for longer before its screen is complete is read on.
    while (!replay.completingChunk()) {
        Burst more = program.recordUntilQuiet(settings.startQuiet, deadline);
        // The replay keeps its screen between calls, so it is given just the new chunks, and it
        // must read them before their bytes are moved away below.
        replay.replay(more);
        // An empty burst alone is no failure, as the program may be pausing; it becomes one when
        // the program has ended or the time is up.
        if (more.chunks.empty() &&
            (!program.process().running() || BenchClock::now() >= deadline)) {
            failed(subject, "the start screen did not appear");
        }
        std::move(more.chunks.begin(), more.chunks.end(), std::back_inserter(start.chunks));
    }
    // The completing chunk is counted from 1: a value of 3 means start.chunks[2]. The index fits
    // because start holds each chunk the replay was given, in the same order.
    const Instant frame = start.chunks[*replay.completingChunk() - 1].at;
    samples[Figure::startUpMs].push_back(millisecondsBetween(program.started(), frame));
    samples[Figure::startOutputEndMs].push_back(
        millisecondsBetween(program.started(), start.last().value_or(frame)));
    samples[Figure::startBytes].push_back(static_cast<double>(start.size()));
    samples[Figure::startReads].push_back(static_cast<double>(start.chunks.size()));
    // The count runs from the program's start, so it has to be taken before a key is pressed to
    // cover the start screen alone.
    samples[Figure::startRequests].push_back(program.requestsAnswered());
    if (transcript) {
        transcript->startOutput = start.bytes();
        transcript->startReads = start.chunks.size();
        transcript->completingRead = *replay.completingChunk();
        transcript->terminalAnswers = replay.answers();
        for (int row = 1; row <= subject.command.rows; ++row) {
            transcript->startScreen.push_back(program.screen().snapshot().text(row));
        }
    }
    // Such a subject is expected to end by itself, so it yields start figures and no others.
    if (!subject.takesKeys) {
        program.waitForExit(settings.timeout);
        return;
    }

    measureIdle(program, subject, settings,
                {Figure::menuIdleCpuPercent, Figure::menuIdleTickPercent, Figure::menuIdleWakeups,
                 Figure::menuIdleBytes},
                samples);
    measureKeys(program, subject, settings, samples, transcript);
    if (subject.secondScreenKey) {
        // The answer itself is not used; the press is there to bring the screen up to date for the
        // check that follows.
        program.press(*subject.secondScreenKey, settings.keyQuiet, settings.timeout);
        if (!subject.secondScreenShown(program.screen().snapshot())) {
            failed(subject, "the second screen did not appear");
        }
        measureIdle(program, subject, settings,
                    {Figure::secondIdleCpuPercent, Figure::secondIdleTickPercent,
                     Figure::secondIdleWakeups, std::nullopt},
                    samples);
    }
    // Read while the program still runs: the kernel forgets it once the program has ended.
    const std::optional<long> peak = pty::peakResidentKib(program.process().pid());
    if (!peak) {
        failed(subject, "ended before its memory could be read");
    }
    samples[Figure::peakResidentKib].push_back(static_cast<double>(*peak));
    program.stop();
}

} // namespace bench
