/*
 * Lets the user pick a foreground and a background colour and appends the matching escape sequence
 * to the prompt. Each key is turned into an ANSI colour code by arithmetic, and the code's range
 * tells which of the two was meant. The choices are kept in state.chosenColours, where 0 means not
 * chosen yet, and are reset once the part has been built.
 */
#include "builder/ColourChooser.hpp"

#include "builder/AddEntry.hpp"
#include "builder/DesignerState.hpp"
#include "builder/FixedTexts.hpp"
#include "builder/MenuPanel.hpp"
#include "dosprompt/DosCodes.hpp"

#include <string>

namespace builder {

namespace {

constexpr int firstForegroundCode = 30;
constexpr int lastForegroundCode = 37;
constexpr int firstBackgroundCode = 40;
constexpr int lastBackgroundCode = 47;
// (code AND 95) - 35 turns A to H into 30 to 37 and K to R into 40 to 47.
constexpr int colourKeyMask = 95;
constexpr int colourKeyOffset = 35;

constexpr int titleColumn = 23;
constexpr int foregroundColumn = 9;
constexpr int backgroundColumn = 49;
constexpr int choiceRow = 12;
constexpr int acknowledgeRow = 13;
constexpr int acknowledgeColumn = 32;

const std::string &colourName(const DesignerState &state, int index) {
    return state.catalogue.colourNames[static_cast<std::size_t>(index)];
}

void drawChooser(DesignerState &state) {
    console::Console &console = state.console;
    console.locate(1, 1);
    console.printLine(blankLine);
    console.locate(1, titleColumn);
    console.printLine("Enter a foreground & background color ");
    for (int row = firstMenuRow; row <= lastMenuRow; ++row) {
        // The rows are blanked first, as the new texts do not cover their full width.
        console.locate(row, 1);
        console.printText(blankLine);
    }
    for (int i = 1; i <= colourCount; ++i) {
        const int row = firstMenuRow + i - 1;
        console.locate(row, foregroundColumn);
        console.printText(std::string(1, static_cast<char>('A' + i - 1)));
        console.printText(separator);
        console.printText(colourName(state, i));
        console.printLine(" foreground");

        console.locate(row, backgroundColumn);
        console.printText(std::string(1, static_cast<char>('K' + i - 1)));
        console.printText(separator);
        console.printText(colourName(state, i));
        console.printLine(" background");
    }
}

int colourCode(const console::KeyText &key) {
    // 'A' is 65 and gives 30; 'a' is 97, which the mask turns into 65, so case does not matter.
    // 'K' is 75 and gives 40. The key text must not be empty, because its first character is read
    // unchecked.
    return (static_cast<unsigned char>(key.front()) & colourKeyMask) - colourKeyOffset;
}

// The part that sets the chosen colours: $E and the ANSI command that selects them.
std::string colourPart(const ChosenColours &chosen) {
    const std::string escape{dosprompt::codeMark, dosprompt::letterOf(dosprompt::DosCode::escape)};
    return escape + "[" + std::to_string(chosen.foregroundCode) + ";" +
           std::to_string(chosen.backgroundCode) + "m";
}

} // namespace

bool colourPartFits(const DesignerState &state) {
    // Every code has two digits, so all pairs give parts of the same length and one pair can stand
    // for whichever the user will choose.
    return fitsTheDosLine(state, colourPart(ChosenColours{lastForegroundCode, lastBackgroundCode}));
}

void runColourChooser(DesignerState &state) {
    console::Console &console = state.console;
    ChosenColours &chosen = state.chosenColours;
    drawChooser(state);

    // The two may come in either order, and a colour can be chosen again until the other kind is
    // set; the later choice replaces the earlier.
    while (chosen.foregroundCode == 0 || chosen.backgroundCode == 0) {
        const int code = colourCode(console.waitKeyText());
        if (code >= firstBackgroundCode && code <= lastBackgroundCode) {
            chosen.backgroundCode = code;
            console.locate(choiceRow, backgroundColumn);
            console.printText(" Background = ");
            console.printLine(colourName(state, code - firstBackgroundCode + 1));
        } else if (code >= firstForegroundCode && code <= lastForegroundCode) {
            chosen.foregroundCode = code;
            console.locate(choiceRow, foregroundColumn);
            console.printText(" Foreground = ");
            console.printLine(colourName(state, code - firstForegroundCode + 1));
        } else {
            console.beep();
        }
    }

    console.locate(acknowledgeRow, acknowledgeColumn);
    // The cursor stays on the row, so that a break writes "*Break*" on the row below it, as
    // below the line being typed, not into the echo strip.
    console.printText("(Hit any key)");
    std::string part = colourPart(chosen);
    console.waitPcKeyText();
    // Both codes must be back at 0, or the next opening would skip the loop and reuse these
    // colours. The part is built before this for the same reason. If the wait above is left by an
    // exception, nothing is stored.
    chosen = ChosenColours{};
    state.prompt.store(std::move(part));
    // The chooser was drawn over the menu's rows, so the menu has to be drawn again.
    drawMenuPanel(state);
}

} // namespace builder
