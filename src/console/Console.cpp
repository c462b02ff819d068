#include "console/Console.hpp"

#include "console/keyboard/PcKeys.hpp"
#include "console/screen/ColourBits.hpp"

#include <stdexcept>
#include <utility>

namespace console {

namespace {

bool isKeyThePcHas(const KeyText &key) {
    return key != keyWithoutPcCode();
}

constexpr CodeLocation setColourLocation{0x1A2F, 0x0C41};
constexpr CodeLocation locateLocation{0x1A2F, 0x0D07};

constexpr int maxForeground = 31;
constexpr int maxBackground = 15;
constexpr int maxBorder = 15;
constexpr int maxVisibility = 255;

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

Console::Console(Terminal &terminal, const Clock &clock) : terminal_(terminal), clock_(clock) {}

void Console::selectTextMode() {
    // Only the first call clears; later ones leave the screen as it is. The flag also tells
    // leaveScreen that there is a screen to wipe on handing back.
    if (!modeChanged_) {
        screen_.setColours(Colours{});
        screen_.clear();
        modeChanged_ = true;
    }
}

void Console::setColour(int foreground, int background, int border) {
    if (!inRange(foreground, 0, maxForeground) || !inRange(background, 0, maxBackground) ||
        !inRange(border, 0, maxBorder)) {
        reportError(ErrorCode::illegalFunctionCall, setColourLocation);
    }
    Colours colours;
    colours.blink = foreground >= blinkingForegrounds;
    colours.foreground = static_cast<std::uint8_t>(foreground % blinkingForegrounds);
    colours.background = static_cast<std::uint8_t>(background & basicColourMask);
    colours.border = static_cast<std::uint8_t>(border);
    screen_.setColours(colours);
}

void Console::clearScreen() {
    screen_.clear();
}

void Console::locate(std::optional<int> row, std::optional<int> column,
                     std::optional<int> visibility) {
    // All the arguments are checked before any takes effect, so a bad visibility leaves the cursor
    // where it was.
    if ((row && !inRange(*row, 1, screenRows)) || (column && !inRange(*column, 1, screenColumns)) ||
        (visibility && !inRange(*visibility, 0, maxVisibility))) {
        reportError(ErrorCode::illegalFunctionCall, locateLocation);
    }
    const Cursor &cursor = screen_.cursor();
    screen_.moveCursor(row.value_or(cursor.row), column.value_or(cursor.column));
    if (visibility) {
        screen_.setCursorVisible(*visibility != 0);
    }
}

void Console::writeCharacter(unsigned char code) {
    if (screen_.writeCharacter(code) == CharacterEffect::bell) {
        // This can end the program, because startTones looks for the break key before it queues
        // the tone.
        beep();
    }
}

void Console::writeCharacters(std::string_view text) {
    for (const char character : text) {
        // The cast keeps codes above 127 in 128 to 255 where char is signed.
        writeCharacter(static_cast<unsigned char>(character));
    }
}

void Console::printText(std::string_view text) {
    const int column = screen_.cursor().column;
    // From column 75 of 80 there is room for 81 - 75 = 6 characters: a text of 6 stays in the row,
    // one of 7 steps first. In column 1 a step would gain no room, so longer texts simply run on.
    if (column != 1 && text.size() > static_cast<std::size_t>(screenColumns + 1 - column)) {
        screen_.lineStep();
    }
    writeCharacters(text);
}

void Console::printLine(std::string_view text) {
    printText(text);
    screen_.lineStep();
}

void Console::lineStep() {
    screen_.lineStep();
}

void Console::printTextInRow(std::string_view text) {
    for (const char character : text) {
        screen_.writeGlyphInRow(static_cast<unsigned char>(character));
    }
}

void Console::setCursorShape(CursorShape shape) {
    screen_.setCursorShape(shape);
}

void Console::showCursor(bool visible) {
    screen_.setCursorVisible(visible);
}

void Console::replaceScreen(const Screen &screen) {
    screen_ = screen;
    // The new screen's change count says nothing about what the terminal shows.
    shownVersion_ = ~screen_.version();
    showScreen();
}

void Console::takeKeys() {
    terminal_.takeKeys(keys_);
    if (const std::optional<int> signal = terminal_.endingSignal()) {
        endBySignal(*signal);
    }
}

// A signal ends the program before any further key, the shell getting its screen back.
void Console::endBySignal(int signalNumber) {
    end(exitAfterSignalBase + signalNumber, FinalScreen::handBack);
}

// The terminal is read again only once every key taken from it before has been fetched: a
// long paste then costs no terminal call for each key, and the type-ahead never holds more
// than one read of it.
void Console::takeKeysWhenNoneWait() {
    if (keys_.empty()) {
        takeKeys();
    }
}

// While the user cannot see the screen no key acts, then or later: the break key still ends
// the program, every other key is refused.
KeyText Console::pollKey() {
    takeKeysWhenNoneWait();
    playDueTones();
    if (keysAreUnseen()) {
        refuseUnseenKeys();
    }
    if (keys_.empty()) {
        showScreen();
        return {};
    }
    // The break key ends the program wherever it is fetched, also where any key would do.
    if (keys_.nextIsBreak()) {
        breakProgram();
    }
    return keys_.pop();
}

bool Console::keysAreUnseen() const {
    // The terminal is asked about its window only when there is a key to judge.
    return !keys_.empty() && !keysActUnseen_ && !terminal_.screenShown();
}

// One beep for all the keys taken together, so that a paste into a window too small gives one
// for each read of the terminal, not one for each key.
void Console::refuseUnseenKeys() {
    // This must come before the loop below, which would throw the break key away with the rest.
    if (keys_.breakPending()) {
        breakProgram();
    }
    while (!keys_.empty()) {
        keys_.pop();
    }
    beep();
}

KeyText Console::waitKeyText() {
    for (;;) {
        KeyText key = pollKey();
        if (!key.empty()) {
            return key;
        }
        idle();
    }
}

KeyText Console::waitKey() {
    return waitPcKeyText().substr(0, 1);
}

KeyText Console::waitPcKeyText() {
    for (;;) {
        KeyText key = waitKeyText();
        if (isKeyThePcHas(key)) {
            return key;
        }
        beep();
    }
}

void Console::waitKeyOrBreak() {
    for (;;) {
        takeKeysWhenNoneWait();
        playDueTones();
        // Unseen, the break key is still the key; the others are refused.
        if (keysAreUnseen() && !keys_.breakPending()) {
            refuseUnseenKeys();
        }
        if (!keys_.empty()) {
            if (keys_.nextIsBreak()) {
                // The break key comes as two keys; both are this one key.
                keys_.pop();
                if (keys_.nextIsBreak()) {
                    keys_.pop();
                }
                return;
            }
            if (isKeyThePcHas(keys_.pop())) {
                return;
            }
            beep();
            continue;
        }
        idle();
    }
}

void Console::endIfAsked() {
    // Reads the terminal even when keys already wait, unlike takeKeysWhenNoneWait, so a break
    // typed after unfetched keys is noticed.
    takeKeys();
    if (keys_.breakPending()) {
        breakProgram();
    }
}

void Console::idle() {
    showScreen();
    terminal_.waitForInput(tones_.nextStart());
    takeKeys();
    playDueTones();
}

void Console::playDueTones() {
    // More than one tone can be due if the program was busy for a while; they are then passed on
    // in queue order.
    while (const std::optional<Tone> tone = tones_.takeDue(clock_.now())) {
        terminal_.sound(*tone);
    }
}

void Console::startTones(std::span<const Tone> tones) {
    // A program that sounds tones without fetching keys can still be stopped by the break key
    // here.
    takeKeysWhenNoneWait();
    if (keys_.breakPending()) {
        breakProgram();
    }
    tones_.add(tones, clock_.now());
    // A tone that may start now is sounded at once instead of at the next poll.
    playDueTones();
}

void Console::beep() {
    startTones({&beepTone, 1});
}

void Console::refusalTone() {
    startTones(refusalTones);
}

void Console::showScreen() {
    if (screen_.version() != shownVersion_) {
        terminal_.show(screen_);
        shownVersion_ = screen_.version();
    }
}

ProgramExit Console::runUntilEnd(const std::function<void()> &program) {
    try {
        program();
    } catch (const ProgramExit &exit) {
        return exit;
    }
    throw std::logic_error("the program returned without ending");
}

ProgramExit Console::closeFiles(const ProgramExit &end) {
    auto closeFiles = std::exchange(closeFiles_, nullptr);
    if (!closeFiles) {
        return end;
    }
    try {
        closeFiles();
    } catch (const ProgramExit &failure) {
        return failure;
    }
    return end;
}

void Console::settleFinalScreen(FinalScreen finalScreen) {
    if (finalScreen == FinalScreen::handBack && modeChanged_) {
        screen_.setColours(Colours{});
        screen_.clear();
    }
    tones_.stop(clock_.now());
    screen_.setCursorShape(CursorShape::lowBar);
    screen_.setCursorVisible(true);
    showScreen();
}

void Console::clearScreenUnseen() {
    if (!terminal_.screenShown()) {
        screen_.setColours(Colours{});
        screen_.clear();
    }
}

void Console::end(int status, FinalScreen finalScreen) {
    screen_.lineStep();
    throw ProgramExit(status, finalScreen);
}

void Console::endProgram() {
    end(exitNormal, FinalScreen::handBack);
}

void Console::reportError(ErrorCode code, CodeLocation location) {
    clearScreenUnseen();
    screen_.lineStep();
    writeCharacters(std::string(errorMessage(code)) + " at address " + formatLocation(location));
    screen_.lineStep();
    end(exitAfterError, FinalScreen::keep);
}

void Console::breakProgram() {
    clearScreenUnseen();
    screen_.lineStep();
    writeCharacters("*Break*");
    end(exitAfterBreak, FinalScreen::keep);
}

} // namespace console
