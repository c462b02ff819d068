#include "Spread.hpp"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

double quantile(const std::vector<double> &sorted, double share) {
    const double position = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * weight;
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

} // namespace bench
