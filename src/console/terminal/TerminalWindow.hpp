#pragma once

#include "console/terminal/TerminalDescription.hpp"

#include <optional>
#include <string>

namespace console {

// The terminal's window: its size as the terminal tells it, and the one request to grow it to
// hold the screen, with the old size given back at the end.
class TerminalWindow {
public:
    explicit TerminalWindow(const TerminalDescription &description);

    int rows() const { return size_.rows; }
    int columns() const { return size_.columns; }
    // Takes the size the terminal tells now. One it does not tell (a serial line says 0 by 0)
    // could never be seen to grow: the screen is drawn, at least 80 by 25, however large the
    // description says.
    void measure();
    // Once, where the terminal type may do it: the bytes that ask for the window grown to hold
    // the screen; nothing otherwise. Where the terminal refuses, nothing changes.
    std::string growRequest();
    // The bytes that give back the size the window had before it was grown, if it still has
    // the size it was grown to (a size the user has chosen since stays); nothing otherwise.
    std::string sizeBackRequest();

private:
    struct Size {
        int rows = 0;
        int columns = 0;
        bool operator==(const Size &) const = default;
    };

    const TerminalDescription &description_;
    Size size_;
    std::optional<Size> beforeGrowing_;
    Size grown_;
};

} // namespace console
