#include "builder/ClosingScreen.hpp"

#include "builder/DesignerState.hpp"

namespace builder {

namespace {

constexpr int warningRow = 2;
constexpr int returnRow = 8;
constexpr int fileNameLabelRow = 12;
constexpr int fileNameRow = 16;
constexpr int creditRow = 25;

} // namespace

std::string creditLine() {
    std::string line = std::string("prompt-designer ") + PROMPT_DESIGNER_VERSION +
                       " -- a DOS PROMPT designed one key at a time";
    line.resize(creditLineLength, ' ');
    return line;
}

void runClosingScreen(DesignerState &state) {
    console::Console &console = state.console;
    using namespace console;

    console.locate(1, 1);
    console.printLine(state.texts.blankLine);
    console.setColour(yellow, black, black);
    console.clearScreen();

    console.setColour(red, black, black);
    console.locate(warningRow, 5);
    console.printLine("*** Important ***");
    console.setColour(lightRed, black, black);
    console.locate(warningRow, 23);
    console.printText(" Your CONFIG.SYS file must include DEVICE=ANSI.SYS  ***");

    console.locate(returnRow, 17);
    console.setColour(yellow, black, black);
    console.printLine("Press any key to return to");
    console.setColour(lightBlue, black, black);
    console.locate(returnRow, 44);
    console.printLine("DOS");
    console.setColour(yellow, black, black);
    console.locate(returnRow, 48);
    console.printLine("to execute your file");
    console.locate(fileNameLabelRow, 32);
    console.printLine("Your filename was");

    console.setColour(lightGreen, black, black);
    console.locate(fileNameRow, 35);
    console.printLine(state.fileName);

    console.setColour(lightCyan, black, black);
    console.locate(creditRow, 1);
    console.printText(creditLine());

    console.awaitKey();
    console.clearScreen();
    console.endProgram();
}

} // namespace builder
