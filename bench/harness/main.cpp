// Starts prompt-designer, Debian's dialog and whiptail and some one-line programs in
// pseudo-terminals of 80x25, round after round in a shuffled order, and prints what each cost:
// start-up, bytes, latency, idle CPU, memory. prompt-designer also runs a second time each round
// with --colours pc, so that its frames in the PC's own 24-bit colours are measured beside
// those in the terminal's palette.
#include "Measurement.hpp"
#include "Report.hpp"
#include "Subject.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// What the command line can change, with the defaults for everything it leaves out. The floors
// have no option and are the same in every run.
struct Options {
    int runs = 15;
    bench::RunSettings settings;
    std::string programPath = PROMPT_DESIGNER_PATH;
    std::vector<std::string> programArguments; // --colours MODE is passed on
    std::string dialogPath = "/usr/bin/dialog";
    std::string whiptailPath = "/usr/bin/whiptail";
    std::vector<std::pair<std::string, std::string>> floors = {
        {"print-one-line (C++)", PRINT_ONE_LINE_PATH},
        {"print-one-line (C, dynamic)", PRINT_ONE_LINE_C_PATH},
        {"print-one-line (C, static)", PRINT_ONE_LINE_C_STATIC_PATH},
        {"/bin/echo", "/bin/echo"}};
    std::optional<std::string> markdownPath;
    std::optional<unsigned long> seed;
    bool showOutput = false;
    bool pcColoursToo = true;
    std::string command;
};

// Shared by parse, which compares the given arguments with it, and main, which starts the extra
// run with it; both must mean the same mode.
const std::vector<std::string> pcColoursArguments = {"--colours", "pc"};

[[noreturn]] void usage() {
    std::cerr << "usage: pty-bench [--runs N] [--seed N] [--idle-ms N] [--keys N]\n"
                 "                 [--program PATH] [--dialog PATH] [--whiptail PATH]\n"
                 "                 [--markdown FILE] [--show-output] [--colours pc|terminal]\n"
                 "                 [--no-pc-colours]\n";
    std::exit(2);
}

Options parse(int argc, char **argv) {
    Options options;
    options.command = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        options.command += " " + name;
        // Takes the argument after the current option and moves i onto it, so that the loop
        // doesn't read it as an option itself: for "--runs 5" it returns "5" and the loop goes on
        // behind it. It also adds the value to the command kept for the results. An option at the
        // very end, without its value, ends in usage.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
            }
            options.command += std::string(" ") + argv[i + 1];
            return argv[++i];
        };
        if (name == "--runs") {
            options.runs = std::stoi(value());
        } else if (name == "--seed") {
            options.seed = std::stoul(value());
        } else if (name == "--idle-ms") {
            options.settings.idle = bench::Milliseconds(std::stoi(value()));
        } else if (name == "--keys") {
            options.settings.keysPerRun = std::stoi(value());
        } else if (name == "--program") {
            options.programPath = value();
        } else if (name == "--dialog") {
            options.dialogPath = value();
        } else if (name == "--whiptail") {
            options.whiptailPath = value();
        } else if (name == "--markdown") {
            options.markdownPath = value();
        } else if (name == "--colours") {
            // Replaces the list instead of adding to it, so the last --colours given wins.
            options.programArguments = {"--colours", value()};
        } else if (name == "--no-pc-colours") {
            options.pcColoursToo = false;
        } else if (name == "--show-output") {
            options.showOutput = true;
        } else {
            usage();
        }
    }
    if (options.programArguments == pcColoursArguments) {
        // The program's own run is already the PC colours' one.
        options.pcColoursToo = false;
    }
    // Round 0 isn't counted, so at least one more round is needed to have any figures.
    if (options.runs < 1 || options.settings.keysPerRun < 1) {
        usage();
    }
    return options;
}

// Makes control bytes readable, so that printing a transcript doesn't move the cursor or change
// colours on the user's own terminal. Escape, bell, [ and A come out as \e\a[A. Bytes from 0x80 up
// pass unchanged, which keeps UTF-8 line drawing whole.
std::string visible(const std::string &bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, a UTF-8 byte such as 0xE2 would be negative and pass the test for
        // control codes below; unsigned, it doesn't.
        const auto code = static_cast<unsigned char>(c);
        if (code == 0x1B) {
            text += "\\e";
        } else if (code == '\a') {
            text += "\\a";
        } else if (code < 0x20 || code == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            text += "\\x";
            // High half first: a carriage return, 0x0D, gives \x0d.
            text += digits[code >> 4];
            text += digits[code & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

// Prints what measureOnce recorded for one program: the screen as rows of text, then the raw bytes
// behind it and behind the first accepted and the first refused key, each made readable by
// visible.
void showTranscript(const std::string &name, const bench::Transcript &transcript) {
    std::cout << "\n" << name << ": the start screen as a terminal shows it\n";
    for (const std::string &row : transcript.startScreen) {
        std::cout << "  |" << row << "|\n";
    }
    std::cout << name << ": bytes for the start screen (" << transcript.startOutput.size()
              << ", in " << transcript.startReads << " reads, complete after read "
              << transcript.completingRead << "; the terminal answered "
              << transcript.terminalAnswers.size()
              << " bytes: " << visible(transcript.terminalAnswers) << ")\n  "
              << visible(transcript.startOutput) << "\n";
    std::cout << name << ": bytes for the first accepted key ("
              << transcript.acceptedKeyOutput.size() << ")\n  "
              << visible(transcript.acceptedKeyOutput) << "\n";
    std::cout << name << ": bytes for the first refused key (" << transcript.refusedKeyOutput.size()
              << ")\n  " << visible(transcript.refusedKeyOutput) << "\n";
}

// One program measured in the rounds, with where its figures go.
struct Entrant {
    bench::Subject subject;
    // Points into the Results that main holds, so the element it points to must not move while the
    // entrants are in use.
    bench::Samples *samples;
    bench::Transcript transcript;
};

} // namespace

// Sets up the results, lists the entrants that write into them, measures them in rounds and
// prints. The steps must keep this order, because the entrants hold pointers into the results.
int main(int argc, char **argv) {
    const Options options = parse(argc, argv);
    bench::Results results;
    results.runs = options.runs;
    results.command = options.command;
    // Without --seed a random one is drawn; it is kept in the results and printed, so that the
    // order can be had again.
    results.seed = options.seed.value_or(std::random_device{}());
    // Peers and floors get their places before any entrant takes the address of one, since adding
    // elements later could move them. Index 0 is dialog and 1 is whiptail, as used below.
    results.peers = {{"dialog", {}}, {"whiptail", {}}};
    for (const auto &[name, path] : options.floors) {
        results.floors.push_back({name, {}});
    }

    std::vector<Entrant> entrants;
    entrants.push_back({bench::promptDesignerSubject(options.programPath, options.programArguments),
                        &results.promptDesigner,
                        {}});
    entrants.push_back({bench::dialogSubject(options.dialogPath), &results.peers[0].samples, {}});
    entrants.push_back(
        {bench::whiptailSubject(options.whiptailPath), &results.peers[1].samples, {}});
    if (options.pcColoursToo) {
        bench::Subject pcColours =
            bench::promptDesignerSubject(options.programPath, pcColoursArguments);
        pcColours.name = "prompt-designer --colours pc";
        // The optional must be filled before the next line takes the address of its samples.
        results.pcColours = bench::SubjectSamples{pcColours.name, {}};
        entrants.push_back({pcColours, &results.pcColours->samples, {}});
    }
    for (std::size_t i = 0; i < options.floors.size(); ++i) {
        entrants.push_back({bench::floorSubject(options.floors[i].first, options.floors[i].second),
                            &results.floors[i].samples,
                            {}});
    }

    std::cerr << "pty-bench: seed " << results.seed << " (--seed " << results.seed
              << " repeats the order)\n";
    // The seed gives the same order again only for the same number of entrants, so a run with
    // --no-pc-colours is shuffled differently from one without it.
    std::mt19937_64 random(results.seed);
    // Pointers are shuffled rather than the entrants, which stay in the order they were added for
    // the transcripts below. The list of entrants must not grow from here on.
    std::vector<Entrant *> order;
    for (Entrant &entrant : entrants) {
        order.push_back(&entrant);
    }
    try {
        // One round that is not counted comes first, so that every counted run finds the
        // programs and libraries in the page cache. Then every program runs once a round, in a
        // new order each round, so that neither a drift in the machine's speed nor coming
        // after a particular program touches one more than another.
        for (int round = 0; round <= options.runs; ++round) {
            // The loop runs once more than asked: with 15 runs it goes from 0 to 15, and 1 to 15
            // count.
            const bool warmUp = round == 0;
            if (!warmUp) {
                // Progress goes to standard error, each round over the last, so that standard
                // output can be redirected and holds only the results.
                std::cerr << "round " << round << " of " << options.runs << "\r" << std::flush;
            }
            std::shuffle(order.begin(), order.end(), random);
            for (Entrant *entrant : order) {
                // Takes the figures of the warm-up round and is thrown away with them; in later
                // rounds it stays empty.
                bench::Samples uncounted;
                // The transcript is asked for in round 1 alone, the first counted one; other
                // rounds pass null.
                bench::measureOnce(entrant->subject, options.settings,
                                   warmUp ? uncounted : *entrant->samples,
                                   round == 1 ? &entrant->transcript : nullptr);
            }
        }
    } catch (const std::exception &error) {
        // One failed measurement ends the whole bench, with no table from the rounds already done.
        // The newline first leaves the progress line, which ends in a carriage return.
        std::cerr << "\npty-bench: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "\n";

    if (options.showOutput) {
        for (const Entrant &entrant : entrants) {
            if (entrant.subject.takesKeys) {
                showTranscript(entrant.subject.name, entrant.transcript);
            }
        }
    }
    bench::printTable(std::cout, results);
    if (options.markdownPath) {
        std::ofstream markdown(*options.markdownPath);
        bench::printMarkdown(markdown, results);
        std::cout << "\nMarkdown table written to " << *options.markdownPath << "\n";
    }
    return 0;
}
