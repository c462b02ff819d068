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
    const Cursor &cursor = screen.cursor();
    const int cursorLine = std::min(layout.top + cursor.row - 1, windowRows - 1);
    const int cursorColumn = std::min(layout.left + cursor.column - 1, windowColumns - 1);
    frames.moveTo(out, cursorLine, cursorColumn);
    return out;
}

} // namespace console
