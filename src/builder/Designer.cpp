/*
 * Sets up the screen, then turns each key into an action on the one DesignerState that the
 * builder's functions share. startUp has to run before mainLoop, since it loads the catalogue and
 * draws the menu. The loop has no exit of its own: a ProgramExit thrown below it, as by the saver
 * or the break key, ends it.
 */
#include "builder/Designer.hpp"
#include "builder/FixedTexts.hpp"

#include "builder/AddEntry.hpp"
#include "builder/MenuPanel.hpp"
#include "builder/PromptSaver.hpp"
#include "builder/TextEntry.hpp"

namespace builder {

namespace {

constexpr int textEntryCode = 23;
constexpr int saveCode = 24;
constexpr int keyCodeMask = 95;
constexpr int keyCodeOffset = 64;

constexpr int workingForeground = console::brightWhite;
constexpr int workingBackground = console::red;
constexpr int workingBorder = console::blue;
constexpr int bannerRow = 25;

// (code AND 95) - 64: folds lower case onto upper case and clears the high bit.
int keyCode(const console::KeyText &key) {
    // 'a' is 97: 97 AND 95 is 65, less 64 gives 1, as for 'A'. A '1' gives 17 - 64 = -47, which is
    // no action. The key must not be empty.
    const int code = static_cast<unsigned char>(key.front());
    return (code & keyCodeMask) - keyCodeOffset;
}

} // namespace

Designer::Designer(console::Console &console, console::TextFiles &files,
                   console::HostFileRewrite *configuration, const dosprompt::DosModel &dos)
    : state_(console, files, configuration, dos) {}

const std::optional<std::string> &Designer::savedHostPath() const {
    // Even with a configuration the user may have chosen a new file; the path then comes from the
    // text files.
    if (state_.configuration != nullptr && state_.configuration->savedHostPath()) {
        return state_.configuration->savedHostPath();
    }
    return state_.files.savedHostPath();
}

void Designer::run() {
    startUp();
    mainLoop();
}

void Designer::startUp() {
    console::Console &console = state_.console;
    console.selectTextMode();
    console.setColour(workingForeground, workingBackground, workingBorder);
    console.clearScreen();
    console.locate(bannerRow, 1);
    console.setColour(console::black, console::brightWhite, workingBorder);
    console.printText(titleBanner);
    console.hideCursor();
    console.setColour(workingForeground, workingBackground, workingBorder);

    loadCatalogue(state_.catalogue);
    drawMenuPanel(state_);
}

void Designer::mainLoop() {
    for (;;) {
        handleKey(state_.console.waitKeyText());
    }
}

void Designer::handleKey(const console::KeyText &key) {
    const int code = keyCode(key);
    const bool addsPart = code >= 1 && code <= textEntryCode;
    // Code 24 lies outside 1 to 23, so a full prompt can still be saved. The test for full comes
    // before both adding branches, so that nothing is asked for that has no slot.
    if (code == saveCode) {
        runPromptSaver(state_);
    } else if (addsPart && state_.prompt.full()) {
        state_.console.beep();
    } else if (code == textEntryCode) {
        runTextEntry(state_);
    } else if (addsPart) {
        addEntry(state_, code);
    } else {
        state_.console.beep();
    }
}

} // namespace builder
