#pragma once

#include "console/Terminal.hpp"
#include "console/terminal/Bell.hpp"
#include "console/terminal/CrashRestore.hpp"
#include "console/terminal/CursorLook.hpp"
#include "console/terminal/FrameWriter.hpp"
#include "console/terminal/ScreenLayout.hpp"
#include "console/terminal/SignalPipe.hpp"
#include "console/terminal/StopAndContinue.hpp"
#include "console/terminal/TerminalDescription.hpp"
#include "console/terminal/TerminalInput.hpp"
#include "console/terminal/TerminalModes.hpp"
#include "console/terminal/TerminalOutput.hpp"
#include "console/terminal/TerminalSettings.hpp"
#include "console/terminal/TerminalWindow.hpp"
#include "console/terminal/TooSmallNotice.hpp"

#include <optional>
#include <string>

namespace console {

// The console's screen, keys and tones on a real terminal, driven as its description in the
// terminal database says: the alternate screen, raw input, the PC palette and code page
// glyphs.
class TerminfoTerminal final : public Terminal {
public:
    explicit TerminfoTerminal(const Clock &clock, const TerminalSettings &settings = {});
    ~TerminfoTerminal() override;
    TerminfoTerminal(const TerminfoTerminal &) = delete;
    TerminfoTerminal &operator=(const TerminfoTerminal &) = delete;

    void show(const Screen &screen) override;
    // Also acts on the signals that arrived: a resize shows the screen anew; once a signal that
    // ends the program came, or the terminal went away, no key is taken.
    void takeKeys(KeyQueue &queue) override;
    std::optional<int> endingSignal() const override { return ending_; }
    // Also returns at once when a signal changed what the user sees (a resize, a stop and
    // continue): keys held until the screen shows may act now.
    void waitForInput(std::optional<TimePoint> deadline) override;
    void sound(const Tone &tone) override;
    bool screenShown() const override;

    // The terminal given back to the shell, once: modes, cursor and its shape, keypad, the main
    // screen, and the window's size where the program grew it. With a screen left behind,
    // that screen then stands on the main screen (and the window keeps its size); the cursor
    // ends on a cleared line below it in the terminal's own colours, where the shell goes on.
    void handBack(const Screen *leftBehind);

private:
    void readInput();
    // Takes the signals that arrived, noting an ending at once and the rest for actOnSignals.
    void noteSignals();
    // Whether the signals changed the window or its contents.
    bool actOnSignals();
    void resizeToWindow();
    void showWantedScreen();
    void enterProgramScreen();
    void leaveProgramScreen();
    // A frame, a tone, the program's screen: given up for an ending signal while the terminal
    // takes no output.
    void writeOut(const std::string &bytes);
    // What puts the terminal back: all of it when it can, else what goes out within a short
    // time. Whether all of it went.
    bool writeOnTheWayOut(const std::string &bytes);
    std::string crashRestoreBytes() const;

    const Clock &clock_;
    TerminalDescription description_;
    SavedTerminalModes modes_;
    TerminalOutput output_;
    std::optional<CrashRestore> crashRestore_;
    SignalPipe signals_;
    SignalPipe::Arrived noted_; // signals taken but not yet acted on
    bool active_ = false;
    std::optional<int> ending_; // the signal that ends the program, once one came
    bool cutShort_ = false;     // output given up, perhaps in the middle of a sequence

    TerminalInput input_;
    FrameWriter frames_;
    CursorLook cursor_;
    Bell bell_;

    std::optional<Screen> wanted_;
    std::optional<ScreenLayout> drawnLayout_;
    TerminalWindow window_;
    TooSmallNotice notice_;
    StopAndContinue stops_;
};

} // namespace console
