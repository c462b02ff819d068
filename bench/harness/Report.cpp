#include "Report.hpp"

#include "Spread.hpp"

#include <cmath>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>

namespace bench {

namespace {

constexpr double idleCpuGoalPercent = 0.1;
constexpr double startUpShareOfDialog = 0.5;
constexpr double echoOverLeastGoal = 2;
constexpr double latencyGoalMs = 1;

std::optional<Spread> spreadIn(const Samples &samples, Figure figure) {
    const auto found = samples.find(figure);
    if (found == samples.end()) {
        return std::nullopt;
    }
    return spreadOf(found->second);
}

std::string number(double value) {
    std::ostringstream text;
    const double size = std::fabs(value);
    const int decimals = size == 0 ? 0 : size >= 100 ? 0 : size >= 10 ? 1 : size >= 1 ? 2 : 3;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

std::string withRange(const std::optional<Spread> &spread) {
    if (!spread) {
        return "n/a";
    }
    if (spread->lowest == spread->highest) {
        return number(spread->median);
    }
    return number(spread->median) + " (" + number(spread->lowest) + ".." + number(spread->highest) +
           ")";
}

std::string withQuartiles(const std::optional<Spread> &spread) {
    if (!spread) {
        return "n/a";
    }
    return withRange(spread) + " IQR " + number(spread->lowerQuartile) + ".." +
           number(spread->upperQuartile);
}

struct Row {
    std::string label;
    std::optional<Spread> ours;
    std::optional<Spread> theirs;
    std::string goal;
    std::optional<bool> met;
    // Shown in the full table only.
    bool detail = false;
};

std::string ratio(const Row &row) {
    if (!row.ours || !row.theirs || row.theirs->median == 0) {
        return "-";
    }
    return number(row.ours->median / row.theirs->median);
}

std::string verdict(const Row &row) {
    if (!row.met) {
        return "";
    }
    return *row.met ? "yes" : "NO";
}

// The cheapest of the one-line programs: what starting any process costs here.
std::optional<std::pair<std::string, Spread>> floorStartUp(const Results &results) {
    std::optional<std::pair<std::string, Spread>> lowest;
    for (const auto &[name, samples] : results.floors) {
        const std::optional<Spread> spread = spreadIn(samples, Figure::startUpMs);
        if (spread && (!lowest || spread->median < lowest->second.median)) {
            lowest = std::pair{name, *spread};
        }
    }
    return lowest;
}

// The median less the floor's median: what start-up costs beyond starting any process.
std::optional<Spread> aboveFloor(const std::optional<Spread> &spread, const Spread &floor) {
    if (!spread) {
        return std::nullopt;
    }
    Spread above = *spread;
    for (double *value : {&above.median, &above.lowerQuartile, &above.upperQuartile, &above.lowest,
                          &above.highest}) {
        *value -= floor.median;
    }
    return above;
}

std::optional<bool> below(const std::optional<Spread> &spread, double limit) {
    if (!spread) {
        return std::nullopt;
    }
    return spread->median < limit;
}

std::vector<Row> rowsOf(const Results &results) {
    const Samples &ours = results.promptDesigner;
    const Samples &theirs = results.dialog;
    const auto both = [&](Figure figure) {
        return std::pair{spreadIn(ours, figure), spreadIn(theirs, figure)};
    };
    std::vector<Row> rows;

    auto [startUp, dialogStartUp] = both(Figure::startUpMs);
    std::optional<bool> startUpMet;
    if (startUp && dialogStartUp) {
        startUpMet = startUp->median <= startUpShareOfDialog * dialogStartUp->median;
    }
    rows.push_back({"Start-up to first complete frame (ms)", startUp, dialogStartUp,
                    "<= 1/2 of dialog's", startUpMet});
    if (const auto floor = floorStartUp(results)) {
        rows.push_back({"  the same less the floor, " + floor->first + " (ms)",
                        aboveFloor(startUp, floor->second),
                        aboveFloor(dialogStartUp, floor->second), "", std::nullopt});
    }
    auto [outputEnd, dialogOutputEnd] = both(Figure::startOutputEndMs);
    rows.push_back({"Start-up to last byte of start screen (ms)", outputEnd, dialogOutputEnd, "",
                    std::nullopt});
    auto [startBytes, dialogStartBytes] = both(Figure::startBytes);
    rows.push_back({"Bytes for the start screen", startBytes, dialogStartBytes, "", std::nullopt});

    auto [accepted, dialogAccepted] = both(Figure::acceptedKeyBytes);
    const std::optional<Spread> overLeast = spreadIn(ours, Figure::acceptedOverLeast);
    std::string echoGoal = "<= 2 x least";
    if (accepted && overLeast) {
        echoGoal += " (" + number(accepted->median / overLeast->median) + ")";
    }
    std::optional<bool> echoMet;
    if (overLeast) {
        echoMet = overLeast->median <= echoOverLeastGoal;
    }
    rows.push_back({"Bytes per accepted key (echo / down arrow)", accepted, dialogAccepted,
                    echoGoal, echoMet});
    auto [refused, dialogRefused] = both(Figure::refusedKeyBytes);
    rows.push_back({"Bytes per refused key", refused, dialogRefused, "", std::nullopt});

    auto [latency, dialogLatency] = both(Figure::acceptedLatencyMs);
    rows.push_back({"Key-to-screen latency, accepted key (ms)", latency, dialogLatency,
                    "< 1 ms median", below(latency, latencyGoalMs)});
    auto [bell, dialogBell] = both(Figure::refusedLatencyMs);
    rows.push_back({"Key-to-bell latency, refused key (ms)", bell, dialogBell, "", std::nullopt});

    auto [menuCpu, dialogMenuCpu] = both(Figure::menuIdleCpuPercent);
    rows.push_back({"CPU waiting at the menu (% of a core)", menuCpu, dialogMenuCpu, "< 0.1%",
                    below(menuCpu, idleCpuGoalPercent)});
    auto [menuTicks, dialogMenuTicks] = both(Figure::menuIdleTickPercent);
    rows.push_back(
        {"  the same from utime+stime (%)", menuTicks, dialogMenuTicks, "", std::nullopt, true});
    auto [menuWakeups, dialogMenuWakeups] = both(Figure::menuIdleWakeups);
    rows.push_back(
        {"  wake-ups per second", menuWakeups, dialogMenuWakeups, "", std::nullopt, true});
    auto [idleBytes, dialogIdleBytes] = both(Figure::menuIdleBytes);
    rows.push_back(
        {"  bytes written while waiting", idleBytes, dialogIdleBytes, "", std::nullopt, true});
    const std::optional<Spread> chooserCpu = spreadIn(ours, Figure::secondIdleCpuPercent);
    rows.push_back({"CPU waiting in the colour chooser (%)", chooserCpu, std::nullopt, "< 0.1%",
                    below(chooserCpu, idleCpuGoalPercent)});
    rows.push_back({"  the same from utime+stime (%)",
                    spreadIn(ours, Figure::secondIdleTickPercent), std::nullopt, "", std::nullopt,
                    true});
    rows.push_back({"  wake-ups per second", spreadIn(ours, Figure::secondIdleWakeups),
                    std::nullopt, "", std::nullopt, true});

    auto [peak, dialogPeak] = both(Figure::peakResidentKib);
    std::optional<bool> peakMet;
    if (peak && dialogPeak) {
        peakMet = peak->median <= dialogPeak->median;
    }
    rows.push_back({"Peak resident memory, VmHWM (KiB)", peak, dialogPeak, "<= dialog's", peakMet});
    return rows;
}

void padded(std::ostream &out, const std::string &text, std::size_t width) {
    out << text;
    if (text.size() < width) {
        out << std::string(width - text.size(), ' ');
    }
}

} // namespace

void printTable(std::ostream &out, const Results &results) {
    constexpr std::size_t labelWidth = 50;
    constexpr std::size_t valueWidth = 40;
    constexpr std::size_t ratioWidth = 7;
    constexpr std::size_t goalWidth = 22;
    out << "\nFigures over " << results.runs
        << " runs in an 80x25 pseudo-terminal: median (min..max) IQR q1..q3\n\n";
    padded(out, "figure", labelWidth);
    padded(out, "prompt-designer", valueWidth);
    padded(out, "dialog --menu", valueWidth);
    padded(out, "ratio", ratioWidth);
    padded(out, "goal", goalWidth);
    out << "met?\n";
    for (const Row &row : rowsOf(results)) {
        padded(out, row.label, labelWidth);
        padded(out, withQuartiles(row.ours), valueWidth);
        padded(out, row.theirs ? withQuartiles(row.theirs) : "-", valueWidth);
        padded(out, ratio(row), ratioWidth);
        padded(out, row.goal, goalWidth);
        out << verdict(row) << '\n';
    }
    out << "\nThe floor: start-up of a program that prints one line (ms)\n";
    for (const auto &[name, samples] : results.floors) {
        padded(out, "  " + name, labelWidth);
        out << withQuartiles(spreadIn(samples, Figure::startUpMs)) << '\n';
    }
}

void printMarkdown(std::ostream &out, const Results &results) {
    out << "| figure | prompt-designer | dialog | ratio | goal | met? |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Row &row : rowsOf(results)) {
        if (row.detail) {
            continue;
        }
        std::string label = row.label;
        if (label.starts_with("  ")) {
            label = "- " + label.substr(2);
        }
        out << "| " << label << " | " << withRange(row.ours) << " | "
            << (row.theirs ? withRange(row.theirs) : "-") << " | " << ratio(row) << " | "
            << row.goal << " | " << verdict(row) << " |\n";
    }
    for (const auto &[name, samples] : results.floors) {
        out << "| Floor: start-up of " << name << " (ms) | "
            << withRange(spreadIn(samples, Figure::startUpMs)) << " | | | | |\n";
    }
    out << "\nMedian (min..max) over " << results.runs << " runs. Made by `" << results.command
        << "`.\n";
}

} // namespace bench
