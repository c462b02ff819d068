#include "builder/EchoStrip.hpp"

#include "builder/DesignerState.hpp"
#include "builder/FixedTexts.hpp"

#include <string>

namespace builder {

namespace {

// Blanks rows 15 to 23 and columns 1 to 79 of row 24: writing column 80 of row 24 would
// scroll the screen.
void clearEchoStrip(DesignerState &state) {
    console::Console &console = state.console;
    for (int row = echoStripFirstRow; row < echoStripLastRow; ++row) {
        console.locate(row, 1);
        console.printText(blankLine);
    }
    console.locate(echoStripLastRow, 1);
    console.printText(std::string(console::screenColumns - 1, ' '));
    state.strip.echoRow = echoStripFirstRow;
}

} // namespace

void echoOnStrip(DesignerState &state, std::string_view description) {
    EchoStrip &strip = state.strip;
    const int length = static_cast<int>(description.size());

    if (length + strip.echoColumn > console::screenColumns) {
        ++strip.echoRow;
        strip.echoColumn = 1;
    }
    if (strip.echoRow > echoStripLastRow) {
        clearEchoStrip(state);
    }

    state.console.locate(strip.echoRow, strip.echoColumn);
    const std::string echo = std::string(description) + "+";
    const bool endsBottomRight =
        strip.echoRow == echoStripLastRow && strip.echoColumn + length == console::screenColumns;
    // An echo that ends in the strip's last cell must not scroll the screen.
    if (endsBottomRight) {
        state.console.printTextInRow(echo);
    } else {
        state.console.printText(echo);
    }
    strip.echoColumn += length + 1;
}

} // namespace builder
