/*
 * Draws the lettered menu by working out each entry from its row, so that a single row can be put
 * back without the rest.
 */
#include "builder/MenuPanel.hpp"

#include "builder/DesignerState.hpp"
#include "builder/FixedTexts.hpp"

namespace builder {

namespace {

constexpr int entriesPerColumn = 11;
constexpr int leftColumn = 6;
constexpr int rightColumn = 45;

std::string letter(int entry) {
    return std::string(1, static_cast<char>('A' + entry - 1));
}

void drawEntry(DesignerState &state, int row, int column, int entry) {
    console::Console &console = state.console;
    console.locate(row, column);
    console.printText(letter(entry));
    console.printText(separator);
    console.printLine(state.catalogue.descriptions[static_cast<std::size_t>(entry)]);
}

void drawEntries(DesignerState &state, int row) {
    // Row 3 gives entries 1 (A) and 12 (L), row 13 gives entries 11 (K) and 22 (V).
    const int entry = row - firstMenuRow + 1;
    drawEntry(state, row, leftColumn, entry);
    drawEntry(state, row, rightColumn, entry + entriesPerColumn);
}

} // namespace

void drawMenuPanel(DesignerState &state) {
    console::Console &console = state.console;
    for (int row = firstMenuRow; row <= lastMenuRow; ++row) {
        console.locate(row, 1);
        console.printText(blankLine);
    }
    console.locate(1, instructionColumn);
    console.printLine(instructionLine);
    for (int row = firstMenuRow; row <= lastMenuRow; ++row) {
        drawEntries(state, row);
    }
}

// The row must be 3 to 13, as runTextEntry ensures: row 14 would ask for entries 12 and 23.
void drawMenuRow(DesignerState &state, int row) {
    state.console.locate(row, 1);
    state.console.printText(blankLine);
    drawEntries(state, row);
}

} // namespace builder
