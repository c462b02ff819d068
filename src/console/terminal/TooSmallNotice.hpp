#pragma once

#include "console/terminal/CursorLook.hpp"
#include "console/terminal/FrameWriter.hpp"
#include "console/terminal/TerminalWindow.hpp"

#include <functional>
#include <string>

namespace console {

// What a window too small for the screen shows instead of it: the notice, with no cursor, and
// the one request to grow the window to hold the screen, where the terminal takes one.
class TooSmallNotice {
public:
    using Write = std::function<void(const std::string &)>;

    TooSmallNotice(FrameWriter &frames, CursorLook &cursor, TerminalWindow &window);

    // Writes, each piece by itself: the cursor hidden, the notice unless the window shows it
    // already, the request to grow.
    void show(bool shownAlready, const Write &write);

private:
    FrameWriter &frames_;
    CursorLook &cursor_;
    TerminalWindow &window_;
};

} // namespace console
