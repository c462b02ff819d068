/*
 * Builds the rows of a table that sets one program's figures in two colourings side by side. Each
 * row takes a spread from either set of samples, then a ratio and, for some rows, a goal with its
 * verdict. A figure that was not taken leaves an empty optional, which passes through the helpers
 * into the row instead of stopping the comparison.
 */
#include "ColourComparison.hpp"

#include "FigureValues.hpp"
#include "Goals.hpp"

namespace bench {

namespace {

// The first argument is the numerator, and both sides must hold the figure or there is no ratio.
std::optional<Spread> roundRatios(const Samples &ours, const Samples &theirs, Figure figure) {
    const std::vector<double> *top = valuesIn(ours, figure);
    const std::vector<double> *bottom = valuesIn(theirs, figure);
    return top && bottom ? spreadOf(perRoundRatios(*top, *bottom)) : std::nullopt;
}

// Without a spread the verdict stays empty, which is not the same as a goal missed.
std::optional<bool> medianAtMost(const std::optional<Spread> &spread, double limit) {
    return spread ? std::optional<bool>(spread->median <= limit) : std::nullopt;
}

std::optional<bool> medianBelow(const std::optional<Spread> &spread, double limit) {
    return spread ? std::optional<bool>(spread->median < limit) : std::nullopt;
}

// std::to_string writes six decimals, so 0.45 comes as "0.450000" and is cut to "0.45"; 36 comes
// as "36.000000", is cut to "36." and then loses its point.
std::string goalNumber(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace

std::vector<ComparisonRow> colourComparisonRows(const Samples &palette, const Samples &pcColours,
                                                const Samples *dialog) {
    std::vector<ComparisonRow> rows;
    const auto figure = [&](const std::string &label, Figure which, bool perRound) {
        ComparisonRow row;
        row.label = label;
        row.palette = spreadIn(palette, which);
        row.pcColours = spreadIn(pcColours, which);
        row.ratioPerRound = perRound;
        // Figures compared per round pair the values of one round; the others divide median by
        // median, and a palette median of zero leaves the ratio empty.
        if (perRound) {
            row.ratio = roundRatios(pcColours, palette, which);
        } else if (row.palette && row.pcColours && row.palette->median != 0) {
            const double ratio = row.pcColours->median / row.palette->median;
            row.ratio = Spread{ratio, ratio, ratio, ratio, ratio, 1};
        }
        return row;
    };

    rows.push_back(figure("Start-up to first complete frame (ms)", Figure::startUpMs, true));
    if (dialog) {
        ComparisonRow share;
        share.label = "  over dialog's in the same round";
        // Here both columns are already ratios to dialog, so the row's own ratio stays empty.
        share.palette = roundRatios(palette, *dialog, Figure::startUpMs);
        share.pcColours = roundRatios(pcColours, *dialog, Figure::startUpMs);
        share.goal = "<= " + goalNumber(startUpShareOfDialog) + " (median)";
        share.met = medianAtMost(share.pcColours, startUpShareOfDialog);
        rows.push_back(share);
    }
    rows.push_back(figure("Bytes for the start screen", Figure::startBytes, false));
    ComparisonRow echo = figure("Bytes per echo", Figure::acceptedKeyBytes, false);
    echo.goal = "<= " + goalNumber(echoGoalBytes) + " bytes";
    echo.met = medianAtMost(echo.pcColours, echoGoalBytes);
    rows.push_back(echo);
    ComparisonRow latency =
        figure("Key-to-screen latency, echo (ms)", Figure::acceptedLatencyMs, false);
    latency.goal = "< " + goalNumber(latencyGoalMs) + " ms median";
    latency.met = medianBelow(latency.pcColours, latencyGoalMs);
    rows.push_back(latency);
    rows.push_back(figure("Peak resident memory, VmHWM (KiB)", Figure::peakResidentKib, true));
    return rows;
}

} // namespace bench
