#pragma once

#include "ExpectedScreen.hpp"
#include "TerminalSession.hpp"

#include <string_view>

namespace e2e {

inline constexpr std::string_view titleBanner =
    " KTV                            MARBLEHOLLOWS                              1985 ";

// The start screen is complete: banner at the bottom, last menu row drawn.
inline bool startScreenShown(const ScreenSnapshot &shown, int top = 1, int left = 1) {
    return shown.rows >= top + 24 && shown.columns >= left + 79 &&
           shown.text(top + 24, left, 80) == titleBanner &&
           shown.text(top + 12, left + 44, 18) == "V -- Change colors";
}

// Starts the program and waits until its start screen is shown and nothing more is coming.
inline void startAndWaitForStartScreen(TerminalSession &session) {
    session.startProgram();
    if (!session.waitFor([](const ScreenSnapshot &shown) { return startScreenShown(shown); })) {
        throw std::runtime_error("no start screen:\n" + describeScreen(session.screen()));
    }
    session.settle();
}

} // namespace e2e
