/*
 * Turns the measured rounds of the program and its peers into two printouts, a padded text table
 * and a markdown one. Both walk the rows that rowsOf builds through a RowMaker, so a figure, its
 * ratios, its goal and its verdict come from the same code, and the two differ in layout and in
 * which rows and spreads they show. A missing figure travels as an empty optional up to the
 * formatting helpers, where it becomes a dash or a blank. Each row holds one cell per peer, in the
 * order of results.peers, which keeps values under their headings.
 */
#include "Report.hpp"

#include "ColourComparison.hpp"
#include "FigureValues.hpp"
#include "Goals.hpp"
#include "Spread.hpp"

#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>

namespace bench {

namespace {

// Fewer decimals as the size grows: 0.4567 gives 0.457, 3.14159 gives 3.14, 36.04 gives 36.0 and
// 250.4 gives 250. The size is taken before rounding, so 9.996 comes out as 10.00. The sign does
// not count, and an exact zero is a bare 0.
std::string number(double value) {
    std::ostringstream text;
    const double size = std::fabs(value);
    const int decimals = size == 0 ? 0 : size >= 100 ? 0 : size >= 10 ? 1 : size >= 1 ? 2 : 3;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// A goal's or a rule's number as people write it: 0.45, 36, 1.
std::string plainNumber(double value) {
    // The stream's default format drops trailing zeros and keeps six significant digits, so 36.0
    // reads 36.
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string withRange(const std::optional<Spread> &spread) {
    if (!spread) {
        return "-";
    }
    if (spread->lowest == spread->highest) {
        return number(spread->median);
    }
    return number(spread->median) + " (" + number(spread->lowest) + ".." + number(spread->highest) +
           ")";
}

std::string withQuartiles(const std::optional<Spread> &spread) {
    if (!spread) {
        return "-";
    }
    // Equal extremes put the quartiles on the same value too, so this case returns before the IQR
    // part is added.
    if (spread->lowest == spread->highest) {
        return number(spread->median);
    }
    return withRange(spread) + " IQR " + number(spread->lowerQuartile) + ".." +
           number(spread->upperQuartile);
}

// A single value as a spread of one, for the ratio of two medians.
Spread only(double value) {
    // Median, quartiles and extremes all hold the value, so the formatting helpers see no range to
    // print; the last field is the count.
    return {value, value, value, value, value, 1};
}

// What one peer contributes to a row. Either part can be missing on its own: floorInstead fills in
// a ratio with no figure, and a peer whose median is 0 has a figure but no ratio of medians.
struct PeerCell {
    std::optional<Spread> figure;
    std::optional<Spread> ratio;
    // A ratio taken round by round has a spread worth showing.
    bool ratioPerRound = false;
};

// One line of the table before formatting. An empty met means that there is no goal or nothing to
// judge it by, which is not the same as a goal missed.
struct Row {
    std::string label;
    std::optional<Spread> ours;
    std::vector<PeerCell> peers;
    std::string goal;
    std::optional<bool> met;
    // Shown in the full table only.
    bool detail = false;
};

// The markdown table uses this too, so round-by-round ratios carry their quartiles there although
// its figures show only the range.
std::string ratioText(const PeerCell &cell) {
    if (!cell.ratio) {
        return "-";
    }
    return cell.ratioPerRound ? withQuartiles(cell.ratio) : number(cell.ratio->median);
}

std::string verdict(const Row &row) {
    if (!row.met) {
        return "";
    }
    return *row.met ? "yes" : "NO";
}

// Strict, for goals worded with <: a median equal to the limit does not meet the goal. With no
// spread the answer stays empty, which verdict prints as a blank instead of NO.
std::optional<bool> below(const std::optional<Spread> &spread, double limit) {
    if (!spread) {
        return std::nullopt;
    }
    return spread->median < limit;
}

// The inclusive partner of below, for goals worded with <=: with a limit of 36, a median of 36
// passes here and fails there.
std::optional<bool> atMost(const std::optional<Spread> &spread, double limit) {
    if (!spread) {
        return std::nullopt;
    }
    return spread->median <= limit;
}

// The cheapest of the one-line programs by median: what starting any process costs here.
const SubjectSamples *cheapestFloor(const Results &results) {
    // Points into results.floors, so it is valid only while results stays unchanged. It remains
    // null when no floor has a start-up figure. On equal medians the earlier floor stays, because
    // only a smaller one replaces it.
    const SubjectSamples *lowest = nullptr;
    double lowestMedian = 0;
    for (const SubjectSamples &floor : results.floors) {
        const std::optional<Spread> spread = spreadIn(floor.samples, Figure::startUpMs);
        if (spread && (!lowest || spread->median < lowestMedian)) {
            lowest = &floor;
            lowestMedian = spread->median;
        }
    }
    return lowest;
}

// Builds rows from one set of results, which it holds by reference and which must outlive it. Its
// methods fill in figures and ratios; goals and verdicts are left empty for rowsOf to set.
class RowMaker {
public:
    explicit RowMaker(const Results &results) : results_(results) {}

    // The figure of every program; the ratio of the medians, or the median of the ratios of
    // each round's figures.
    Row figure(const std::string &label, Figure figure, bool perRound = false) const {
        Row row{label, spreadIn(results_.promptDesigner, figure), {}, "", std::nullopt};
        for (const SubjectSamples &peer : results_.peers) {
            PeerCell cell{spreadIn(peer.samples, figure), std::nullopt, perRound};
            // The two kinds of ratio can differ. Ours 10, 20, 30 against 20, 20, 60 gives round
            // ratios 0.5, 1, 0.5 with a median of 0.5, while both medians are 20 and their ratio
            // is 1. Pairing by round needs lists of the same length; perRoundRatios throws
            // otherwise.
            if (perRound) {
                const std::vector<double> *ours = valuesIn(results_.promptDesigner, figure);
                const std::vector<double> *theirs = valuesIn(peer.samples, figure);
                if (ours && theirs) {
                    cell.ratio = spreadOf(perRoundRatios(*ours, *theirs));
                }
            } else if (row.ours && cell.figure && cell.figure->median != 0) {
                // A peer median of 0 never gets here, so nothing is divided by zero and the ratio
                // prints as a dash.
                cell.ratio = only(row.ours->median / cell.figure->median);
            }
            row.peers.push_back(cell);
        }
        return row;
    }

    // Each program's start-up less the floor's in the same round.
    std::optional<Row> aboveFloor() const {
        const SubjectSamples *floor = cheapestFloor(results_);
        if (!floor) {
            return std::nullopt;
        }
        // cheapestFloor returns a floor only if its samples gave a start-up spread, which is what
        // this dereference relies on.
        const std::vector<double> &floorTimes = *valuesIn(floor->samples, Figure::startUpMs);
        const auto above = [&](const Samples &samples) -> std::optional<Spread> {
            const std::vector<double> *times = valuesIn(samples, Figure::startUpMs);
            return times ? spreadOf(perRoundDifferences(*times, floorTimes)) : std::nullopt;
        };
        // Taking the floor away leaves what each program adds to the cost of starting a process.
        // With steady times of 12 and 22 and a floor of 2 the ratio is 10 / 20 = 0.5, where the
        // raw times would give 0.55. The two leading spaces mark a sub-row, which markdownLabel
        // looks for.
        Row row{"  the same less the floor, " + floor->name + ", in the same round (ms)",
                above(results_.promptDesigner),
                {},
                "",
                std::nullopt};
        for (const SubjectSamples &peer : results_.peers) {
            // The differences are paired by round, but the ratio is taken once, between their
            // medians, so it is not marked as per round.
            PeerCell cell{above(peer.samples), std::nullopt, false};
            if (row.ours && cell.figure && cell.figure->median != 0) {
                cell.ratio = only(row.ours->median / cell.figure->median);
            }
            row.peers.push_back(cell);
        }
        return row;
    }

    // The cheapest floor's start-up in place of ours: the share of each peer's start-up in the
    // same round that a program doing nothing but print one line reaches, the best any could.
    std::optional<Row> floorInstead() const {
        const SubjectSamples *floor = cheapestFloor(results_);
        if (!floor) {
            return std::nullopt;
        }
        const std::vector<double> &floorTimes = *valuesIn(floor->samples, Figure::startUpMs);
        Row row{"  " + floor->name + " in our place, the same rounds (ms)",
                spreadOf(floorTimes),
                {},
                "",
                std::nullopt};
        for (const SubjectSamples &peer : results_.peers) {
            // The peer's own start-up already stands in the row that rowsOf puts first, so its
            // figure is left out here and prints as a dash. A floor of 2 ms against a peer's 20 ms
            // gives a ratio of 0.1.
            PeerCell cell{std::nullopt, std::nullopt, true};
            if (const std::vector<double> *times = valuesIn(peer.samples, Figure::startUpMs)) {
                cell.ratio = spreadOf(perRoundRatios(floorTimes, *times));
            }
            row.peers.push_back(cell);
        }
        return row;
    }

    // For figures that are not compared with the peers. The default cells print as dashes and keep
    // the row as wide as the others.
    Row oursOnly(const std::string &label, Figure figure) const {
        return {label, spreadIn(results_.promptDesigner, figure),
                std::vector<PeerCell>(results_.peers.size()), "", std::nullopt};
    }

    // The median ratio to the first peer, dialog.
    std::optional<Spread> ratioToDialog(const Row &row) const {
        // Relies on dialog being first in the list; the name is not checked. With no peers the
        // ratio is empty and the goal goes unjudged.
        return row.peers.empty() ? std::nullopt : row.peers.front().ratio;
    }

private:
    const Results &results_;
};

// Goes into row labels: a least count that is the same in every round reads 5, one that varies
// reads 5..7.
std::string leastRange(const Samples &samples, Figure figure) {
    const std::optional<Spread> least = spreadIn(samples, figure);
    if (!least) {
        return "";
    }
    if (least->lowest == least->highest) {
        return plainNumber(least->lowest);
    }
    return plainNumber(least->lowest) + ".." + plainNumber(least->highest);
}

// The order of the pushes is the order printed. Indented rows continue the unindented row before
// them, so they have to stay behind it. A row's goal and verdict are set before push_back, which
// stores a copy.
std::vector<Row> rowsOf(const Results &results) {
    const RowMaker make(results);
    const Samples &ours = results.promptDesigner;
    std::vector<Row> rows;

    Row startUp = make.figure("Start-up to first complete frame (ms)", Figure::startUpMs, true);
    startUp.goal =
        "<= " + plainNumber(startUpShareOfDialog) + " of dialog's (median of round ratios)";
    // Judged on the median of the round ratios because figure was asked for ratios per round
    // above; without that argument this would judge the ratio of the medians, against the goal's
    // wording.
    startUp.met = atMost(make.ratioToDialog(startUp), startUpShareOfDialog);
    rows.push_back(startUp);
    // Both floor rows need a floor with a start-up figure, so without one they are both left out.
    if (std::optional<Row> above = make.aboveFloor()) {
        rows.push_back(*above);
    }
    if (std::optional<Row> floorInstead = make.floorInstead()) {
        rows.push_back(*floorInstead);
    }
    rows.push_back(
        make.figure("Start-up to last byte of start screen (ms)", Figure::startOutputEndMs));
    rows.push_back(make.figure("Bytes for the start screen", Figure::startBytes));
    Row reads = make.figure("  reads this side took them in", Figure::startReads);
    reads.detail = true;
    rows.push_back(reads);
    rows.push_back(
        make.figure("Requests to the terminal at start (answered)", Figure::startRequests));

    Row accepted =
        make.figure("Bytes per accepted key (echo / down arrow)", Figure::acceptedKeyBytes);
    accepted.goal = "<= " + plainNumber(echoGoalBytes) + " bytes";
    // Judged on our own median, as are the latency and CPU goals; the peers' figures in these rows
    // are for comparison only.
    accepted.met = atMost(accepted.ours, echoGoalBytes);
    rows.push_back(accepted);
    rows.push_back(make.oursOnly("  over the least with the colours set (" +
                                     leastRange(ours, Figure::leastColoursSet) + " bytes)",
                                 Figure::acceptedOverLeastColoursSet));
    rows.push_back(make.oursOnly("  over the least with one colour change (" +
                                     leastRange(ours, Figure::leastOneColourChange) + " bytes)",
                                 Figure::acceptedOverLeastOneColourChange));
    rows.push_back(make.figure("Bytes per refused key", Figure::refusedKeyBytes));

    Row latency =
        make.figure("Key-to-screen latency, accepted key (ms)", Figure::acceptedLatencyMs);
    latency.goal = "< " + plainNumber(latencyGoalMs) + " ms median";
    latency.met = below(latency.ours, latencyGoalMs);
    rows.push_back(latency);
    rows.push_back(make.figure("Key-to-bell latency, refused key (ms)", Figure::refusedLatencyMs));

    Row menuCpu = make.figure("CPU waiting at the menu (% of a core)", Figure::menuIdleCpuPercent);
    menuCpu.goal = "< " + plainNumber(idleCpuGoalPercent) + "%";
    menuCpu.met = below(menuCpu.ours, idleCpuGoalPercent);
    rows.push_back(menuCpu);
    for (auto [label, figure] :
         {std::pair{"  the same from utime+stime (%)", Figure::menuIdleTickPercent},
          std::pair{"  wake-ups per second", Figure::menuIdleWakeups},
          std::pair{"  bytes written while waiting", Figure::menuIdleBytes}}) {
        Row row = make.figure(label, figure);
        row.detail = true;
        rows.push_back(row);
    }
    Row chooserCpu =
        make.oursOnly("CPU waiting in the colour chooser (%)", Figure::secondIdleCpuPercent);
    // The chooser is held to the same limit as the menu, so it reuses the text already built for
    // that row.
    chooserCpu.goal = menuCpu.goal;
    chooserCpu.met = below(chooserCpu.ours, idleCpuGoalPercent);
    rows.push_back(chooserCpu);
    for (auto [label, figure] :
         {std::pair{"  the same from utime+stime (%)", Figure::secondIdleTickPercent},
          std::pair{"  wake-ups per second", Figure::secondIdleWakeups}}) {
        Row row = make.oursOnly(label, figure);
        row.detail = true;
        rows.push_back(row);
    }

    Row peak = make.figure("Peak resident memory, VmHWM (KiB)", Figure::peakResidentKib, true);
    // The limit is spelled out in this text, so the wording has to change along with
    // peakMemoryShareOfDialog.
    peak.goal = "<= dialog's (median of round ratios <= 1)";
    peak.met = atMost(make.ratioToDialog(peak), peakMemoryShareOfDialog);
    rows.push_back(peak);
    return rows;
}

// The text and at least one space after it.
void padded(std::ostream &out, const std::string &text, std::size_t width) {
    // Text is never cut: at or over the width it still gets one space, which shifts the later
    // columns but keeps them apart. The width counts bytes, which equals screen columns only for
    // plain ASCII.
    out << text << std::string(text.size() < width ? width - text.size() : 1, ' ');
}

// Markdown renderers drop leading spaces in a cell, so the indent of a sub-row becomes a visible
// dash.
std::string markdownLabel(const std::string &label) {
    return label.starts_with("  ") ? "- " + label.substr(2) : label;
}

// Points into results and is null when there are no peers.
const Samples *dialogSamples(const Results &results) {
    return results.peers.empty() ? nullptr : &results.peers.front().samples;
}

// Like ratioText for the colour table, except that a missing ratio is left blank instead of shown
// as a dash.
std::string comparisonRatio(const ComparisonRow &row) {
    if (!row.ratio) {
        return "";
    }
    return row.ratioPerRound ? withQuartiles(row.ratio) : number(row.ratio->median);
}

std::string comparisonVerdict(const ComparisonRow &row) {
    return row.met ? (*row.met ? "yes" : "NO") : "";
}

} // namespace

// Prints every row, detail rows included, with quartiles. The headings and the cells are padded
// with the same widths in the same order, so a column added to one has to be added to the other.
void printTable(std::ostream &out, const Results &results) {
    constexpr std::size_t labelWidth = 58;
    constexpr std::size_t valueWidth = 38;
    constexpr std::size_t ratioWidth = 32;
    constexpr std::size_t goalWidth = 44;
    out << "\nFigures over " << results.runs << " rounds (seed " << results.seed
        << ") in an 80x25 pseudo-terminal: median (min..max) IQR q1..q3\n\n";
    padded(out, "figure", labelWidth);
    padded(out, "prompt-designer", valueWidth);
    for (const SubjectSamples &peer : results.peers) {
        padded(out, peer.name, valueWidth);
        padded(out, "ours/" + peer.name, ratioWidth);
    }
    padded(out, "goal", goalWidth);
    out << "met?\n";
    for (const Row &row : rowsOf(results)) {
        padded(out, row.label, labelWidth);
        padded(out, withQuartiles(row.ours), valueWidth);
        for (const PeerCell &cell : row.peers) {
            padded(out, withQuartiles(cell.figure), valueWidth);
            padded(out, ratioText(cell), ratioWidth);
        }
        padded(out, row.goal, goalWidth);
        out << verdict(row) << '\n';
    }
    out << "\nThe floors: start-up of a program that prints one line (ms)\n";
    for (const SubjectSamples &floor : results.floors) {
        padded(out, "  " + floor.name, labelWidth);
        out << withQuartiles(spreadIn(floor.samples, Figure::startUpMs)) << '\n';
    }
    // The colour comparison is the last section, so returning here skips nothing else.
    if (!results.pcColours) {
        return;
    }
    out << "\nThe same program in the terminal's palette and in the PC's colours ("
        << results.pcColours->name << "), in the same rounds\n";
    padded(out, "figure", labelWidth);
    padded(out, "palette", valueWidth);
    padded(out, "PC colours", valueWidth);
    padded(out, "PC / palette", ratioWidth);
    padded(out, "goal", goalWidth);
    out << "met?\n";
    for (const ComparisonRow &row : colourComparisonRows(
             results.promptDesigner, results.pcColours->samples, dialogSamples(results))) {
        padded(out, row.label, labelWidth);
        padded(out, withQuartiles(row.palette), valueWidth);
        padded(out, withQuartiles(row.pcColours), valueWidth);
        padded(out, comparisonRatio(row), ratioWidth);
        padded(out, row.goal, goalWidth);
        out << comparisonVerdict(row) << '\n';
    }
}

namespace {

// Adds a second table with its own headings, and writes nothing when the program was not run in
// the PC's colours.
void printColourMarkdown(std::ostream &out, const Results &results) {
    if (!results.pcColours) {
        return;
    }
    out << "\n| figure | palette | PC colours | PC / palette | goal | met? |\n"
           "|---|---|---|---|---|---|\n";
    for (const ComparisonRow &row : colourComparisonRows(
             results.promptDesigner, results.pcColours->samples, dialogSamples(results))) {
        out << "| " << markdownLabel(row.label) << " | " << withRange(row.palette) << " | "
            << withRange(row.pcColours) << " | " << comparisonRatio(row) << " | " << row.goal
            << " | " << comparisonVerdict(row) << " |\n";
    }
    out << "\nThe same rounds: `" << results.pcColours->name
        << "` ran once a round beside the program in the palette. The start-up and memory ratios "
           "are each round's own, the others ratios of the medians.\n";
}

} // namespace

// Leaves out the detail rows and gives figures without quartiles, to keep the table narrow enough
// to read.
void printMarkdown(std::ostream &out, const Results &results) {
    out << "| figure | prompt-designer |";
    for (const SubjectSamples &peer : results.peers) {
        out << " " << peer.name << " | ours / " << peer.name << " |";
    }
    out << " goal | met? |\n|---|---|";
    // The separator needs as many cells as the heading, or the table is not recognised: two peers
    // make 2 + 2 * 2 + 2 = 8.
    for (std::size_t i = 0; i < results.peers.size(); ++i) {
        out << "---|---|";
    }
    out << "---|---|\n";
    for (const Row &row : rowsOf(results)) {
        if (row.detail) {
            continue;
        }
        out << "| " << markdownLabel(row.label) << " | " << withRange(row.ours) << " |";
        for (const PeerCell &cell : row.peers) {
            out << " " << withRange(cell.figure) << " | " << ratioText(cell) << " |";
        }
        out << " " << row.goal << " | " << verdict(row) << " |\n";
    }
    for (const SubjectSamples &floor : results.floors) {
        out << "| Floor: start-up of " << floor.name << " (ms) | "
            << withRange(spreadIn(floor.samples, Figure::startUpMs)) << " |";
        // A floor has a single value, so two empty cells per peer, then two for goal and verdict,
        // fill up the row.
        for (std::size_t i = 0; i < results.peers.size(); ++i) {
            out << " | |";
        }
        out << " | |\n";
    }
    // The blank line ends the table; without it this paragraph would be read as one more row.
    out << "\nMedian (min..max) over " << results.runs
        << " rounds; every program ran once a round, in an order shuffled each round (seed "
        << results.seed
        << "). Ratios with a spread are the median (min..max) and interquartile range of each "
           "round's own ratio; the others are ratios of the medians. Made by `"
        << results.command << "`.\n";
    printColourMarkdown(out, results);
}

} // namespace bench
