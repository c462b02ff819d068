#include "builder/MenuPanel.hpp"

#include "builder/DesignerState.hpp"

namespace builder {

namespace {

constexpr int firstMenuRow = 3;
constexpr int lastMenuRow = 13;
constexpr int entriesPerColumn = 11;
constexpr int instructionColumn = 9;
constexpr int leftColumn = 6;
constexpr int rightColumn = 45;

std::string letter(int entry) {
    return std::string(1, static_cast<char>('A' + entry - 1));
}

} // namespace

void drawMenuPanel(DesignerState &state) {
    console::Console &console = state.console;
    const FixedTexts &texts = state.texts;
    const CodeCatalogue &catalogue = state.catalogue;

    for (int row = firstMenuRow; row <= lastMenuRow; ++row) {
        console.locate(row, 1);
        console.printText(texts.blankLine);
    }
    console.locate(1, instructionColumn);
    console.printLine(texts.instructionLine);
    for (int i = 1; i <= entriesPerColumn; ++i) {
        const int row = i + firstMenuRow - 1;
        console.locate(row, leftColumn);
        console.printText(letter(i));
        console.printText(texts.separator);
        console.printLine(catalogue.descriptions[static_cast<std::size_t>(i)]);

        console.locate(row, rightColumn);
        console.printText(letter(i + entriesPerColumn));
        console.printText(texts.separator);
        console.printLine(catalogue.descriptions[static_cast<std::size_t>(i + entriesPerColumn)]);
    }
}

} // namespace builder
