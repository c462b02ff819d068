#include "console/terminal/ScreenLeftBehind.hpp"

#include "console/terminal/ScreenLayout.hpp"

#include <algorithm>

namespace console {

std::string screenLeftBehind(FrameWriter &frames, const Screen &screen, int windowRows,
                             int windowColumns) {
    if (windowRows <= 0 || windowColumns <= 0) {
        return {};
    }
    std::string out;
    frames.forget();
    frames.moveTo(out, windowRows - 1, 0);
    out.append(static_cast<std::size_t>(windowRows), '\n');
    frames.forget();
    const ScreenLayout layout = layoutInWindow(windowRows, windowColumns);
    out += frames.update(screen, layout, windowRows, windowColumns);
    out += frames.plainLook();
    // The ending's last line step left the screen's cursor on the row below the last one
    // written; the shell goes on there from the window's first column, not over the border.
    const int cursorLine = std::min(layout.top + screen.cursor().row - 1, windowRows - 1);
    frames.moveTo(out, cursorLine, 0);
    return out;
}

} // namespace console
