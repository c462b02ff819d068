#pragma once

#include "Measurement.hpp"
#include "Spread.hpp"

#include <optional>
#include <vector>

namespace bench {

// The values taken of a figure, or nothing when it was not taken.
inline const std::vector<double> *valuesIn(const Samples &samples, Figure figure) {
    const auto found = samples.find(figure);
    return found == samples.end() ? nullptr : &found->second;
}

inline std::optional<Spread> spreadIn(const Samples &samples, Figure figure) {
    const std::vector<double> *values = valuesIn(samples, figure);
    return values ? spreadOf(*values) : std::nullopt;
}

} // namespace bench
