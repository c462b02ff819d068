/*
 * Takes the user's text on row 1, repairs what the typing overwrote and stores the text as one
 * prompt part. The screen is put back before the part's length is judged, so a refused text leaves
 * the menu whole.
 */
#include "builder/TextEntry.hpp"

#include "builder/AddEntry.hpp"
#include "builder/DesignerState.hpp"
#include "builder/EchoStrip.hpp"
#include "builder/FixedTexts.hpp"
#include "builder/MenuPanel.hpp"
#include "builder/TypedText.hpp"
#include "console/editor/LineEditor.hpp"
#include "dosprompt/PromptLine.hpp"

namespace builder {

namespace {

// What fits on row 1 after the 12-character prompt.
constexpr std::size_t maxTextLength = 68;

} // namespace

void runTextEntry(DesignerState &state) {
    console::Console &console = state.console;
    console.locate(1, 1);
    console.printLine(blankLine);
    console.locate(1, 1);
    auto [text, echoRows] = console::readLineAndEchoRows(
        console, "Enter text: ",
        {.endLineAfter = true,
         .refusesCharacter = dosprompt::charactersTheBatchReaderDrops(state.dos)});
    // The cut counts typed characters, before codes are put in; a "$" it leaves at the end becomes
    // "$$" in promptTextShowing.
    if (text.size() > maxTextLength) {
        text.resize(maxTextLength);
        console.locate(2, 1);
        console.printLine(blankLine);
    }
    console.locate(1, 1);
    console.printLine(blankLine);
    console.locate(1, instructionColumn);
    console.printLine(instructionLine);

    // A long line's echo runs on over the first menu rows; put back the rows it reached.
    for (const int row : echoRows) {
        if (row >= firstMenuRow && row <= lastMenuRow) {
            drawMenuRow(state, row);
        }
    }

    std::string part = promptTextShowing(text, state.dos);
    // The part is measured, not the text: each "%" typed as plain text has become two or four
    // characters.
    if (!fitsTheDosLine(state, part)) {
        state.console.beep();
        return;
    }
    echoOnStrip(state, std::string(quoteMark) + text + std::string(quoteMark));
    // handleKey starts no text entry with a full list, so a slot is free here.
    state.prompt.store(std::move(part));
}

} // namespace builder
