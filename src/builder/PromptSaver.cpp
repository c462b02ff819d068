/*
 * Asks where the line should go, writes it there and hands over to the closing screen. 'P' or 'p'
 * opens a new file under a typed name; another key edits the configuration if there is one, and
 * else appends to \AUTOEXEC.BAT. A ProgramExit raised on the way means that the closing screen is
 * not reached.
 */
#include "builder/PromptSaver.hpp"

#include "builder/ClosingScreen.hpp"
#include "builder/ConfigurationSave.hpp"
#include "builder/DesignerState.hpp"
#include "console/editor/LineEditor.hpp"
#include "console/files/TextFiles.hpp"

namespace builder {

namespace {

constexpr int questionRow = 24;
constexpr int nameRow = 25;
constexpr const char *autoexecName = "\\AUTOEXEC.BAT";

// What "any other key" does: append to \AUTOEXEC.BAT, or add to the configuration's
// [autoexec].
std::string otherKeyTarget(const DesignerState &state) {
    if (state.configuration != nullptr) {
        return autoexecTarget(state.configuration->hostPath());
    }
    return "your AUTOEXEC.BAT file";
}

void askWhereToSave(const DesignerState &state) {
    console::Console &console = state.console;
    console.locate(questionRow, 1);
    // The 32 characters and 47 blanks fill columns 1 to 79 of row 24. The blank after them takes
    // column 80 and scrolls the screen, so the second half of the question starts on row 24 again.
    console.printText(std::string("Hit 'P' for a new PROMPT file or") + std::string(47, ' '));
    console.printText(" ");
    console.printText("any other key to add this to " + otherKeyTarget(state));
}

std::string askFileName(console::Console &console) {
    using namespace console;
    console.locate(nameRow, 1);
    console.printText(std::string(screenColumns - 1, ' '));
    console.locate(nameRow, 1);
    console.setColour(brightWhite, blue, blue);
    console.printText(std::string(screenColumns + 1, ' '));
    console.locate(nameRow, 1);
    std::string name = readLine(console, "Enter file name -> ", {.singleField = true});
    // Back to the working colours, so that what is drawn next is not on blue.
    console.setColour(brightWhite, red, blue);
    return name;
}

} // namespace

void runPromptSaver(DesignerState &state) {
    console::Console &console = state.console;
    console::TextFiles &files = state.files;
    // With no parts there is nothing to save: the program ends before a file is opened.
    if (state.prompt.empty()) {
        console.endProgram();
    }
    askWhereToSave(state);
    const console::KeyText answer = console.waitKey();
    const bool newFile = answer == "P" || answer == "p";
    if (!newFile && state.configuration != nullptr) {
        addToAutoexec(*state.configuration, promptLine(state.prompt), state.dos);
    } else {
        if (newFile) {
            state.fileName = askFileName(console);
            files.openOutput(state.fileName);
        } else {
            files.openAppend(autoexecName);
            // Ends a last line that has no line end: after "WIN" the command would else read
            // "WINPROMPT ".
            files.writeText("   ", true);
        }
        // A DOS whose batch reader reads a 1A as any other character would take the file's 1A
        // into the prompt: there the line has its line end.
        files.writeText(promptLine(state.prompt), !state.dos.endOfFileByteEndsFile);
        files.closeAll();
    }
    runClosingScreen(state);
}

} // namespace builder
