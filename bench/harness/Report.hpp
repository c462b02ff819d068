#pragma once

#include "Measurement.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

struct SubjectSamples {
    std::string name;
    Samples samples;
};

// The figures of every subject, one of each per round, all subjects in every round.
struct Results {
    Samples promptDesigner;
    // The programs compared against; the goals are set against the first (dialog).
    std::vector<SubjectSamples> peers;
    // Programs that print one line and end: what starting any process costs.
    std::vector<SubjectSamples> floors;
    // The program again in the same rounds, drawing in the PC's own 24-bit colours.
    std::optional<SubjectSamples> pcColours;
    int runs = 0;
    unsigned long seed = 0;
    std::string command;
};

// One line per figure: every program's median and spread, the ratio to each peer, the goal and
// whether it is met; then the floors, and the PC colours beside the palette where they ran.
void printTable(std::ostream &out, const Results &results);
// The same figures as a markdown table, ready to paste.
void printMarkdown(std::ostream &out, const Results &results);

} // namespace bench
