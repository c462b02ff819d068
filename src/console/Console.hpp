#pragma once

#include "console/Terminal.hpp"
#include "console/Tone.hpp"
#include "console/base/Clock.hpp"
#include "console/base/ErrorReport.hpp"
#include "console/base/ProgramExit.hpp"
#include "console/files/FileFaults.hpp"
#include "console/keyboard/KeyQueue.hpp"
#include "console/screen/Screen.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace console {

// The console as the program sees it: the screen model, the keyboard's type-ahead, tones,
// the fatal error report and the program's end. Everything reaches the platform through the
// Terminal and the Clock.
class Console final : public FaultSink, public BreakCheck {
public:
    Console(Terminal &terminal, const Clock &clock);

    const Screen &screen() const { return screen_; }

    void selectTextMode();
    // Foreground 0 to 31 (16 and up blink), background 0 to 15 (the cell takes it AND 7),
    // border 0 to 15.
    void setColour(int foreground, int background, int border);
    void clearScreen();
    // Each argument may be left out to keep its current value; visibility 0 hides the cursor.
    void locate(std::optional<int> row, std::optional<int> column,
                std::optional<int> visibility = std::nullopt);
    void hideCursor() { locate(std::nullopt, std::nullopt, 0); }

    // Writes at the cursor; a text longer than the rest of the row starts on the next row
    // unless the cursor is in column 1.
    void printText(std::string_view text);
    void printLine(std::string_view text);
    // Cursor to column 1 of the next row, scrolling from row 24 or 25.
    void lineStep();
    // One character by the character rule (no fitting).
    void writeCharacter(unsigned char code);
    // Each character by the character rule, with no fitting and no move to the next row first.
    void writeCharacters(std::string_view text);
    // Writes a text that fits in the rest of the row and leaves the cursor in the row: a last
    // character in column 80 does not step to the next row (and so never scrolls).
    void printTextInRow(std::string_view text);
    void setCursorShape(CursorShape shape);
    void showCursor(bool visible);
    // Puts a whole screen drawn elsewhere in place of the one the console holds, and shows it.
    void replaceScreen(const Screen &screen);

    // The next key as text, or empty text when none is waiting; never waits. The break key
    // is never given: fetching it ends the program with "*Break*".
    KeyText pollKey();
    // Waits for a key the PC has, as waitPcKeyText does; gives its first character only (code 0
    // for an extended key).
    KeyText waitKey();
    // Waits for the next key and gives its whole text.
    KeyText waitKeyText();
    // Waits for a key the PC keyboard has and gives its whole text, for where any key does:
    // what the PC has no key for (a mouse click or a report the terminal sends by itself, an
    // unknown sequence) is no key press there, refused with a beep as at the menu.
    KeyText waitPcKeyText();
    // From now on keys act also while the user cannot see the screen, for a screen where any
    // key does the same whatever it shows.
    void letKeysActUnseen() { keysActUnseen_ = true; }
    // Waits for any key the PC has, the break key among them: for where the program has
    // nothing left that a break could stop.
    void waitKeyOrBreak();
    // For loops over pollKey: sleeps until a key arrives or a queued tone is due.
    void idle();
    // For a wait on something other than a key: ends the program at once if the break key was
    // pressed or an ending signal came meanwhile.
    void endIfAsked() override;

    void beep();
    // Two short tones, high then low, for a key the line editor refuses.
    void refusalTone();

    [[noreturn]] void reportError(ErrorCode code, CodeLocation location) override;
    [[noreturn]] void endProgram();
    // Writes a line step and "*Break*" and ends the program, keeping the screen.
    [[noreturn]] void breakProgram();

    // What closes the open files when the program ends; set once by the program's owner.
    void setFileCloser(std::function<void()> closeFiles) { closeFiles_ = std::move(closeFiles); }

    // Runs the program until it ends and gives that end; a program that returns instead is a
    // fault of the program. Nothing of the ending is done here: that is the run's owner's.
    ProgramExit runUntilEnd(const std::function<void()> &program);
    // The ending's first step: the open files closed, once. A failure there is reported as any
    // fatal error is, and that report becomes the end; nothing is tried again, so a second
    // failure at closing is reported once. Gives the end to exit with.
    ProgramExit closeFiles(const ProgramExit &end);
    // The ending's screen, as the end asks: any tone stopped, the cursor shown in its usual
    // shape, and for a hand-back the screen cleared; then shown.
    void settleFinalScreen(FinalScreen finalScreen);

    // Shows the screen on the terminal if it changed since it was last shown.
    void showScreen();

private:
    void startTones(std::span<const Tone> tones);
    void playDueTones();
    // Also ends the program when the terminal reports a signal or that it went away.
    void takeKeys();
    [[noreturn]] void endBySignal(int signalNumber);
    void takeKeysWhenNoneWait();
    // Keys have come that would act where the user cannot see the screen.
    bool keysAreUnseen() const;
    void refuseUnseenKeys();
    // Where the user cannot see the screen (the window too small), a message that ends the
    // program stands on a clean screen: the rest was never seen.
    void clearScreenUnseen();
    // Every end of the program: a line step, then the ProgramExit that runUntilEnd gives.
    [[noreturn]] void end(int status, FinalScreen finalScreen);

    Terminal &terminal_;
    const Clock &clock_;
    Screen screen_;
    KeyQueue keys_;
    ToneSchedule tones_;
    std::function<void()> closeFiles_;
    bool modeChanged_ = false;
    bool keysActUnseen_ = false;
    std::uint64_t shownVersion_ = ~std::uint64_t{0};
};

} // namespace console
