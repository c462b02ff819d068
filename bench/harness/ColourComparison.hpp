#pragma once

#include "Measurement.hpp"
#include "Spread.hpp"

#include <optional>
#include <string>
#include <vector>

namespace bench {

// One figure of the program drawn in the terminal's palette beside the same figure drawn in the
// PC's own 24-bit colours, both taken in the same rounds.
struct ComparisonRow {
    std::string label;
    std::optional<Spread> palette;
    std::optional<Spread> pcColours;
    // PC colours over palette: each round's own ratio, or the ratio of the medians.
    std::optional<Spread> ratio;
    bool ratioPerRound = false;
    std::string goal;
    // Whether the PC colours' figure meets the goal the palette's is held to.
    std::optional<bool> met;
};

// Start-up, its share of dialog's in the same round (when dialog ran), the start screen's
// bytes, an echo's bytes, its latency and the peak memory.
std::vector<ComparisonRow> colourComparisonRows(const Samples &palette, const Samples &pcColours,
                                                const Samples *dialog);

} // namespace bench
