// Starts prompt-designer, Debian's dialog and two one-line programs in pseudo-terminals of
// 80x25, again and again, and prints what each cost: start-up, bytes, latency, idle CPU, memory.
#include "Measurement.hpp"
#include "Report.hpp"
#include "Subject.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    int runs = 15;
    bench::RunSettings settings;
    std::string programPath = PROMPT_DESIGNER_PATH;
    std::string dialogPath = "/usr/bin/dialog";
    std::vector<std::pair<std::string, std::string>> floors = {
        {"print-one-line (C++)", PRINT_ONE_LINE_PATH}, {"/bin/echo", "/bin/echo"}};
    std::optional<std::string> markdownPath;
    bool showOutput = false;
    std::string command;
};

[[noreturn]] void usage() {
    std::cerr << "usage: pty-bench [--runs N] [--idle-ms N] [--keys N] [--program PATH]\n"
                 "                 [--dialog PATH] [--markdown FILE] [--show-output]\n";
    std::exit(2);
}

Options parse(int argc, char **argv) {
    Options options;
    options.command = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        options.command += " " + name;
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
            }
            options.command += std::string(" ") + argv[i + 1];
            return argv[++i];
        };
        if (name == "--runs") {
            options.runs = std::stoi(value());
        } else if (name == "--idle-ms") {
            options.settings.idle = bench::Milliseconds(std::stoi(value()));
        } else if (name == "--keys") {
            options.settings.keysPerRun = std::stoi(value());
        } else if (name == "--program") {
            options.programPath = value();
        } else if (name == "--dialog") {
            options.dialogPath = value();
        } else if (name == "--markdown") {
            options.markdownPath = value();
        } else if (name == "--show-output") {
            options.showOutput = true;
        } else {
            usage();
        }
    }
    if (options.runs < 1 || options.settings.keysPerRun < 1) {
        usage();
    }
    return options;
}

std::string visible(const std::string &bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code == 0x1B) {
            text += "\\e";
        } else if (code == '\a') {
            text += "\\a";
        } else if (code < 0x20 || code == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[code >> 4];
            text += digits[code & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

void showTranscript(const std::string &name, const bench::Transcript &transcript) {
    std::cout << "\n" << name << ": the start screen as a terminal shows it\n";
    for (const std::string &row : transcript.startScreen) {
        std::cout << "  |" << row << "|\n";
    }
    std::cout << name << ": bytes for the start screen (" << transcript.startOutput.size()
              << ")\n  " << visible(transcript.startOutput) << "\n";
    std::cout << name << ": bytes for the first accepted key ("
              << transcript.acceptedKeyOutput.size() << ")\n  "
              << visible(transcript.acceptedKeyOutput) << "\n";
    std::cout << name << ": bytes for the first refused key (" << transcript.refusedKeyOutput.size()
              << ")\n  " << visible(transcript.refusedKeyOutput) << "\n";
}

} // namespace

int main(int argc, char **argv) {
    const Options options = parse(argc, argv);
    const bench::Subject promptDesigner = bench::promptDesignerSubject(options.programPath);
    const bench::Subject dialog = bench::dialogSubject(options.dialogPath);
    std::vector<bench::Subject> floors;
    for (const auto &[name, path] : options.floors) {
        floors.push_back(bench::floorSubject(name, path));
    }

    bench::Results results;
    results.runs = options.runs;
    results.command = options.command;
    for (const auto &floor : floors) {
        results.floors.emplace_back(floor.name, bench::Samples{});
    }
    bench::Transcript ours;
    bench::Transcript theirs;
    try {
        // One round that is not counted, so that every run finds the programs and libraries
        // in the page cache.
        bench::Samples warmUp;
        for (const bench::Subject *subject : {&promptDesigner, &dialog}) {
            bench::measureOnce(*subject, options.settings, warmUp);
        }
        for (const auto &floor : floors) {
            bench::measureOnce(floor, options.settings, warmUp);
        }
        // The subjects take turns in every run, so that a drift in the machine's speed touches
        // them alike.
        for (int run = 0; run < options.runs; ++run) {
            std::cerr << "run " << run + 1 << " of " << options.runs << "\r" << std::flush;
            const bool first = run == 0;
            bench::measureOnce(promptDesigner, options.settings, results.promptDesigner,
                               first ? &ours : nullptr);
            bench::measureOnce(dialog, options.settings, results.dialog, first ? &theirs : nullptr);
            for (std::size_t i = 0; i < floors.size(); ++i) {
                bench::measureOnce(floors[i], options.settings, results.floors[i].second);
            }
        }
    } catch (const std::exception &error) {
        std::cerr << "\npty-bench: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "\n";

    if (options.showOutput) {
        showTranscript(promptDesigner.name, ours);
        showTranscript(dialog.name, theirs);
    }
    bench::printTable(std::cout, results);
    if (options.markdownPath) {
        std::ofstream markdown(*options.markdownPath);
        bench::printMarkdown(markdown, results);
        std::cout << "\nMarkdown table written to " << *options.markdownPath << "\n";
    }
    return 0;
}
