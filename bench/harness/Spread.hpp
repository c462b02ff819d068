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

} // namespace bench
