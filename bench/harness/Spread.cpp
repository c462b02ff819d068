/*
 * Reduces a list of measurements to its median, quartiles and extremes, and pairs two lists round
 * by round into ratios or differences that can be reduced the same way. The pairing goes by index,
 * so both lists must keep the order of the rounds until then.
 */
#include "Spread.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bench {

namespace {

// Needs a sorted list with at least one value, since size() - 1 would wrap on an empty one. For 1,
// 2, 3, 4 and a share of 0.25 the position is 0.75, giving 1 + (2 - 1) * 0.75 = 1.75.
double quantile(const std::vector<double> &sorted, double share) {
    const double position = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // Stays on the last value when there is no next one, as in a list of one.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * weight;
}

void checkPaired(const std::vector<double> &ours, const std::vector<double> &theirs) {
    if (ours.size() != theirs.size()) {
        throw std::invalid_argument("the figures were not taken in the same rounds");
    }
}

} // namespace

std::optional<Spread> spreadOf(std::vector<double> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    Spread spread;
    spread.median = quantile(values, 0.5);
    spread.lowerQuartile = quantile(values, 0.25);
    spread.upperQuartile = quantile(values, 0.75);
    spread.lowest = values.front();
    spread.highest = values.back();
    spread.count = values.size();
    return spread;
}

std::vector<double> perRoundRatios(const std::vector<double> &ours,
                                   const std::vector<double> &theirs) {
    checkPaired(ours, theirs);
    std::vector<double> ratios;
    for (std::size_t round = 0; round < ours.size(); ++round) {
        // Skipped rounds shorten the result, so its indexes may no longer match the rounds.
        if (theirs[round] != 0) {
            ratios.push_back(ours[round] / theirs[round]);
        }
    }
    return ratios;
}

std::vector<double> perRoundDifferences(const std::vector<double> &ours,
                                        const std::vector<double> &theirs) {
    checkPaired(ours, theirs);
    std::vector<double> differences;
    for (std::size_t round = 0; round < ours.size(); ++round) {
        differences.push_back(ours[round] - theirs[round]);
    }
    return differences;
}

} // namespace bench
