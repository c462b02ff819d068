#pragma once

#include "console/screen/Screen.hpp"

#include <string_view>

namespace console {

// Where the 80x25 screen goes in a terminal window: centred when the window is larger, with
// the surround in the border colour; not at all when the window is too small for it.
struct ScreenLayout {
    bool fits = false;
    int top = 0;  // terminal row of screen row 1, from 0
    int left = 0; // terminal column of screen column 1, from 0

    bool operator==(const ScreenLayout &) const = default;
};

// What a window too small for the screen shows instead. While it shows, the break key is the
// one key that acts.
inline constexpr std::string_view tooSmallNotice =
    "Please enlarge the window to 80 by 25 or press Ctrl-C to quit";

inline ScreenLayout layoutInWindow(int windowRows, int windowColumns) {
    if (windowRows < screenRows || windowColumns < screenColumns) {
        return {};
    }
    return {true, (windowRows - screenRows) / 2, (windowColumns - screenColumns) / 2};
}

} // namespace console
