#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace bench {

// The middle and the spread of a set of measurements.
struct Spread {
    double median = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
    double lowest = 0;
    double highest = 0;
    std::size_t count = 0;
};

// Nothing for an empty set. Quartiles by linear interpolation between the sorted values.
std::optional<Spread> spreadOf(std::vector<double> values);

// Figures of two programs taken in the same rounds, in the order of the rounds: each round's
// ratio ours / theirs, and each round's difference ours - theirs. A round where theirs is 0 has
// no ratio. Lists of different lengths do not pair up: std::invalid_argument.
std::vector<double> perRoundRatios(const std::vector<double> &ours,
                                   const std::vector<double> &theirs);
std::vector<double> perRoundDifferences(const std::vector<double> &ours,
                                        const std::vector<double> &theirs);

} // namespace bench
