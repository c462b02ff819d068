/*
 * Draws the last screen of the designer, waits for a key and ends the program. Both the reminder
 * and the file name shown depend on whether the line was saved to the DOSBox-X configuration or to
 * a batch file.
 */
#include "builder/ClosingScreen.hpp"

#include "builder/ConfigurationSave.hpp"
#include "builder/DesignerState.hpp"
#include "builder/FixedTexts.hpp"

namespace builder {

namespace {

constexpr int warningRow = 2;
constexpr int importantColumn = 5;
constexpr int configSysColumn = 23;
constexpr int returnRow = 8;
constexpr int pressAnyKeyColumn = 17;
constexpr int dosColumn = 44;
constexpr int toExecuteColumn = 48;
constexpr int fileNameLabelRow = 12;
constexpr int fileNameLabelColumn = 32;
constexpr int fileNameRow = 16;
constexpr int fileNameColumn = 35;
constexpr int creditRow = 25;

// DOSBox-X has no CONFIG.SYS to load ANSI.SYS: its own driver carries out the escape
// sequences while [dos] ansi.sys is true, as it is by default.
constexpr const char *configSysReminder = " Your CONFIG.SYS file must include DEVICE=ANSI.SYS  ***";
constexpr const char *dosboxXReminder = " Your [dos] section must keep ansi.sys=true  ***";

// A configuration being named is not enough: it counts only once it reports a saved path, as the
// save may have gone elsewhere.
bool savedToConfiguration(const DesignerState &state) {
    return state.configuration != nullptr && state.configuration->savedHostPath().has_value();
}

} // namespace

std::string creditLine() {
    std::string line = std::string("prompt-designer ") + PROMPT_DESIGNER_VERSION +
                       " -- a DOS PROMPT designed one key at a time";
    // Pads or cuts to the fixed length. The fixed text takes 59 characters, leaving 12 for the
    // version: "1.2.3" makes 64 and gets 7 blanks, while a version longer than 12 would cost the
    // end of the sentence.
    line.resize(creditLineLength, ' ');
    return line;
}

void runClosingScreen(DesignerState &state) {
    console::Console &console = state.console;
    using namespace console;

    console.locate(1, 1);
    console.printLine(blankLine);
    console.setColour(yellow, black, black);
    console.clearScreen();

    console.setColour(red, black, black);
    console.locate(warningRow, importantColumn);
    console.printLine("*** Important ***");
    console.setColour(lightRed, black, black);
    console.locate(warningRow, configSysColumn);
    console.printText(savedToConfiguration(state) ? dosboxXReminder : configSysReminder);

    // One sentence is printed in three pieces because "DOS" has its own colour. The first piece
    // fills columns 17 to 42 and "DOS" 44 to 46, which leaves one blank on either side; a change
    // of wording means new columns.
    console.locate(returnRow, pressAnyKeyColumn);
    console.setColour(yellow, black, black);
    console.printLine("Press any key to return to");
    console.setColour(lightBlue, black, black);
    console.locate(returnRow, dosColumn);
    console.printLine("DOS");
    console.setColour(yellow, black, black);
    console.locate(returnRow, toExecuteColumn);
    console.printLine("to execute your file");
    console.locate(fileNameLabelRow, fileNameLabelColumn);
    console.printLine("Your filename was");

    console.setColour(lightGreen, black, black);
    console.locate(fileNameRow, fileNameColumn);
    console.printLine(savedToConfiguration(state) ? autoexecTarget(state.configuration->hostPath())
                                                  : state.fileName);

    console.setColour(lightCyan, black, black);
    console.locate(creditRow, 1);
    // printText leaves the cursor on this row, where printLine would move it on.
    console.printText(creditLine());

    // The file is saved by now: the break key is any key here.
    console.waitKeyOrBreak();
    console.clearScreen();
    // This call must not return, since the function is declared [[noreturn]].
    console.endProgram();
}

} // namespace builder
