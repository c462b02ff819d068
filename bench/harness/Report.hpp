#pragma once

#include "Measurement.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The figures of every subject, measured in the same runs.
struct Results {
    Samples promptDesigner;
    Samples dialog;
    std::vector<std::pair<std::string, Samples>> floors;
    int runs = 0;
    std::string command;
};

// One line per figure: both programs' median and spread, the ratio, the goal and whether it is
// met; then the floor.
void printTable(std::ostream &out, const Results &results);
// The same figures, shorter, as a markdown table.
void printMarkdown(std::ostream &out, const Results &results);

} // namespace bench
