#pragma once

#include "ExpectedScreen.hpp"
#include "TerminalSession.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace e2e {

inline constexpr std::string_view titleBanner =
    " KTV                            MARBLEHOLLOWS                              1985 ";

// The start screen is complete: banner at the bottom, last menu row drawn.
inline bool startScreenShown(const ScreenSnapshot &shown, int top = 1, int left = 1) {
    return shown.rows >= top + 24 && shown.columns >= left + 79 &&
           shown.text(top + 24, left, 80) == titleBanner &&
           shown.text(top + 12, left + 44, 18) == "V -- Change colors";
}

// The shape number of the last cursor shape sequence (ESC [ n SP q) in the bytes, if any.
inline std::optional<int> lastCursorShapeSet(std::string_view bytes) {
    for (std::size_t end = bytes.rfind(" q"); end != std::string_view::npos && end > 0;
         end = bytes.rfind(" q", end - 1)) {
        std::size_t start = end;
        while (start > 0 && bytes[start - 1] >= '0' && bytes[start - 1] <= '9') {
            --start;
        }
        if (start >= 2 && bytes.substr(start - 2, 2) == "\x1b[") {
            const std::string_view digits = bytes.substr(start, end - start);
            int number = 0;
            for (const char digit : digits) {
                number = number * 10 + (digit - '0');
            }
            return number;
        }
    }
    return std::nullopt;
}

// Waits until the start screen is shown at row top and column left of the window, and nothing
// more is coming.
inline void waitForStartScreen(TerminalSession &session, int top = 1, int left = 1) {
    if (!session.waitFor(
            [&](const ScreenSnapshot &shown) { return startScreenShown(shown, top, left); })) {
        throw std::runtime_error("no start screen:\n" + describeScreen(session.screen()));
    }
    session.settle();
}

// Starts the program and waits until its start screen is shown and nothing more is coming.
inline void startAndWaitForStartScreen(TerminalSession &session) {
    session.startProgram();
    waitForStartScreen(session);
}

inline constexpr std::string_view textPrompt = "Enter text: ";

// The text entry asks for the text, with the cursor after its prompt, in the screen that
// stands at row top and column left of the window.
inline bool textEntryShown(const ScreenSnapshot &shown, int top = 1, int left = 1) {
    const int promptLength = static_cast<int>(textPrompt.size());
    const int textColumn = left + promptLength;
    return shown.text(top, left, promptLength) == textPrompt &&
           shown.text(top, textColumn, 80 - promptLength).find_first_not_of(' ') ==
               std::string::npos &&
           shown.cursorVisible && shown.cursorRow == top && shown.cursorColumn == textColumn;
}

// At the menu: opens the text entry ('W') and waits until it asks for the text.
inline void openTextEntry(TerminalSession &session, int top = 1, int left = 1) {
    session.typeText("w");
    if (!session.waitFor(
            [&](const ScreenSnapshot &shown) { return textEntryShown(shown, top, left); })) {
        throw std::runtime_error("no text entry:\n" + describeScreen(session.screen()));
    }
}

inline constexpr std::string_view saveQuestionFirstLine = "Hit 'P' for a new PROMPT file or";
// The second line where an append goes to the drive's AUTOEXEC.BAT.
inline constexpr std::string_view saveQuestionSecondLine =
    "any other key to add this to your AUTOEXEC.BAT file";

// The save question is asked, its first line on row 23 (its second names where an append goes).
inline bool saveQuestionShown(const ScreenSnapshot &shown) {
    return shown.text(23, 1, 32) == saveQuestionFirstLine;
}

// The closing screen names the file saved.
inline bool closingScreenShown(const ScreenSnapshot &shown) {
    return shown.text(12, 32, 17) == "Your filename was";
}

// At the menu: Print path and Print > (the parts $p and $g), then X; waits until the save
// question is asked and nothing more is coming. False where a screen on the way never came.
inline bool chooseTAndOAndSave(TerminalSession &session) {
    for (const auto &[key, echoed] :
         {std::pair{"T", "Print path+"}, {"o", "Print path+Print >+"}}) {
        session.typeText(key);
        if (!session.waitForText(15, 1, echoed)) {
            return false;
        }
    }
    session.typeText("X");
    const bool asked = session.waitFor(saveQuestionShown);
    session.settle();
    return asked;
}

} // namespace e2e
