/*
 * Keeps the window's last measured size and builds the requests that grow it and later give the
 * old size back. It only returns the bytes; the caller sends them and measures again to see the
 * effect.
 */
#include "console/terminal/TerminalWindow.hpp"

#include "console/screen/Screen.hpp"
#include "console/terminal/WindowSizeRequest.hpp"

#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace console {

TerminalWindow::TerminalWindow(const TerminalDescription &description) : description_(description) {
    measure();
}

void TerminalWindow::measure() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        size_ = {size.ws_row, size.ws_col};
        return;
    }
    // Each side is raised on its own, which also covers an absent number: -1 rows become
    // screenRows.
    size_ = {std::max(description_.describedRows, screenRows),
             std::max(description_.describedColumns, screenColumns)};
}

std::string TerminalWindow::growRequest() {
    if (beforeGrowing_ || !takesWindowSizeRequest(description_.type)) {
        return {};
    }
    // Setting this also marks the one request as made.
    beforeGrowing_ = size_;
    grown_ = {std::max(size_.rows, screenRows), std::max(size_.columns, screenColumns)};
    return windowSizeRequest(grown_.rows, grown_.columns);
}

std::string TerminalWindow::sizeBackRequest() {
    if (!beforeGrowing_) {
        return {};
    }
    measure();
    // A refused request ends here too, unless the size already matched.
    if (size_ != grown_) {
        return {};
    }
    return windowSizeRequest(beforeGrowing_->rows, beforeGrowing_->columns);
}

} // namespace console
