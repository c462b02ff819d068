#pragma once

#include "console/Terminal.hpp"
#include "console/terminal/Bell.hpp"
#include "console/terminal/CursorLook.hpp"
#include "console/terminal/FrameWriter.hpp"
#include "console/terminal/ScreenLayout.hpp"
#include "console/terminal/TerminalDescription.hpp"
#include "console/terminal/TerminalSettings.hpp"
#include "console/windows/ConsoleModes.hpp"
#include "console/windows/ConsoleOutput.hpp"
#include "console/windows/ConsoleSignals.hpp"

#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace console {

// The console's screen, keys and tones in a Windows console (the console host or Windows
// Terminal): frames drawn as virtual-terminal sequences by the same frame writer as on any
// terminal, in UTF-8, on the console's alternate screen in the PC's own colours; keys read as
// the console's key events.
class WindowsConsole final : public Terminal {
public:
    explicit WindowsConsole(const Clock &clock, TerminalSettings settings = {});
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole &) = delete;
    WindowsConsole &operator=(const WindowsConsole &) = delete;

    void show(const Screen &screen) override;
    // Also acts on what Windows told: a resized window shows the screen anew; once the window
    // was closed, the user logged off or Windows shuts down, no key is taken.
    void takeKeys(KeyQueue &queue) override;
    std::optional<int> endingSignal() const override { return ending_; }
    void waitForInput(std::optional<TimePoint> deadline) override;
    void sound(const Tone &tone) override;
    bool screenShown() const override;

    // The console given back, once: modes, code pages, colours, cursor and its shape, the main
    // screen. With a screen left behind, that screen then stands on the main screen; the
    // cursor ends on a cleared line below it in the console's own colours.
    void handBack(const Screen *leftBehind);

private:
    void readInput();
    void takeWindowSize();
    void redraw();
    void write(const std::string &bytes);
    void writePiece(std::string_view piece);
    void leave(const std::string &bytes);
    std::string leavingBytes();

    const Clock &clock_;
    HANDLE input_, output_;
    TerminalDescription description_;
    ConsoleModes modes_;
    ConsoleOutput pieces_;
    FrameWriter frames_;
    CursorLook cursor_;
    Bell bell_;
    std::optional<ConsoleSignals> signals_;
    bool active_ = false;
    std::optional<int> ending_;
    std::vector<DecodedKey> arrived_;

    std::optional<Screen> wanted_;
    std::optional<ScreenLayout> drawnLayout_;
    int windowRows_ = 0;
    int windowColumns_ = 0;
};

} // namespace console
