#pragma once

#include "console/Terminal.hpp"
#include "console/keyboard/KeyDecoder.hpp"
#include "console/terminal/CellLook.hpp"
#include "console/terminal/CrashRestore.hpp"
#include "console/terminal/FrameWriter.hpp"
#include "console/terminal/ScreenLayout.hpp"
#include "console/terminal/SignalPipe.hpp"
#include "console/terminal/TerminalModes.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace console {

// The console's screen, keys and tones on a real terminal, as the terminal's description in
// the ncurses terminal database says to drive it: the alternate screen, raw input, the PC
// palette and code page glyphs. With the pieces beside it, the only code that uses ncurses.
class NcursesTerminal final : public Terminal {
public:
    explicit NcursesTerminal(const Clock &clock);
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal &) = delete;
    NcursesTerminal &operator=(const NcursesTerminal &) = delete;

    void show(const Screen &screen) override;
    // Also acts on the signals that arrived: a resize redraws; a signal that ends the program,
    // or a terminal that went away, is passed on in the queue instead of any key.
    void takeKeys(KeyQueue &queue) override;
    void waitForInput(std::optional<TimePoint> deadline) override;
    void sound(const Tone &tone) override;
    bool screenShown() const override;

    // Puts the terminal back as it was found: modes, cursor and its shape, main screen. Safe to
    // call twice.
    void restore();
    // As restore(), and then the screen stays on the terminal as the program showed it last.
    void restoreLeaving(const Screen &screen);

private:
    void readInput();
    void actOnSignals();
    void resizeToWindow();
    void redraw();
    enum class CursorVisibility { hidden, normal, veryVisible };
    void setCursorVisibility(CursorVisibility visibility);
    void setCursorShape(CursorShape shape);
    void takeWindowSize();
    void enterProgramScreen();
    void leaveProgramScreen();
    void stopHere();
    void writeOut(const std::string &bytes);
    std::string crashRestoreBytes() const;

    const Clock &clock_;
    SavedTerminalModes modes_;
    std::optional<CrashRestore> crashRestore_;
    SignalPipe signals_;
    bool active_ = false;
    std::optional<int> ending_; // the signal that ends the program, once one came

    KeyDecoder decoder_;
    std::vector<DecodedKey> arrived_;

    std::optional<Screen> wanted_;
    std::optional<ScreenLayout> drawnLayout_;
    std::optional<FrameWriter> frames_;
    int windowRows_ = 0;
    int windowColumns_ = 0;

    // The description's sequences, those the program uses.
    struct Sequences {
        std::string enterScreen, leaveScreen; // smcup, rmcup
        std::string scrollRegion;             // csr
        std::string keypadOn, keypadOff;      // smkx, rmkx
        std::string cursorHidden, cursorNormal, cursorVeryVisible;
        std::string bell;
    } sequences_;
    std::optional<CursorVisibility> cursorVisibility_;

    ColourSupport colourSupport_;

    std::string cursorShapeSequence_; // terminfo Ss, when the terminal has it
    std::string shapeReset_;          // back to the terminal's own cursor shape
    std::optional<CursorShape> shapeShown_;
    bool shapeChanged_ = false;

    bool linuxConsole_ = false;
    bool bellChanged_ = false;
};

} // namespace console
