#include "Subject.hpp"

#include "builder/CodeCatalogue.hpp"
#include "builder/FixedTexts.hpp"
#include "builder/MenuPanel.hpp"
#include "builder/EchoStrip.hpp"
#include "console/screen/Screen.hpp"

namespace bench {

namespace {

constexpr char echoedKey = 't';
// The menu entry of a key: (code AND 95) - 64.
constexpr int echoedEntry = (echoedKey & 95) - 64;
constexpr const char *chooserTitle = "Enter a foreground & background color";

// The shortest cursor move to a row and column (CUP) and one colour change for foreground and
// background together (SGR with two parameters, "ESC [ 9 7 ; 4 1 m").
constexpr double colourChangeBytes = 8;
double cursorMoveBytes(int row, int column) {
    return static_cast<double>(
        std::string("\033[" + std::to_string(row) + ";" + std::to_string(column) + "H").size());
}

std::string description(int entry) {
    builder::CodeCatalogue catalogue;
    builder::loadCatalogue(catalogue);
    return catalogue.descriptions[static_cast<std::size_t>(entry)];
}

bool startScreenDrawn(const pty::ScreenSnapshot &shown) {
    // Rows come out top to bottom: the banner on the last row is drawn last.
    const std::string lastEntry = description(builder::menuEntryCount);
    return shown.text(builder::lastMenuRow).find(lastEntry) != std::string::npos &&
           shown.text(console::screenRows) == builder::titleBannerText;
}

} // namespace

Subject promptDesignerSubject(const std::string &path) {
    Subject subject;
    subject.name = "prompt-designer";
    subject.command.arguments = {path};
    subject.startScreenComplete = startScreenDrawn;
    subject.takesKeys = true;
    subject.acceptedKey = [](pty::TerminalScreen &) { return std::string(1, echoedKey); };
    subject.refusedKey = "z";
    subject.secondScreenKey = "V";
    subject.secondScreenShown = [](const pty::ScreenSnapshot &shown) {
        return shown.text(1).find(chooserTitle) != std::string::npos;
    };
    const int echoLength = static_cast<int>(description(echoedEntry).size()) + 1;
    subject.leastAcceptedBytes = [echoLength](int n) {
        const int column = 1 + n * echoLength;
        return cursorMoveBytes(builder::echoStripFirstRow, column) + colourChangeBytes + echoLength;
    };
    return subject;
}

Subject dialogSubject(const std::string &path) {
    builder::CodeCatalogue catalogue;
    builder::loadCatalogue(catalogue);
    Subject subject;
    subject.name = "dialog";
    subject.command.arguments = {path,
                                 "--menu",
                                 builder::instructionText,
                                 std::to_string(console::screenRows),
                                 std::to_string(console::screenColumns),
                                 "0"};
    for (int entry = 1; entry <= builder::menuEntryCount; ++entry) {
        subject.command.arguments.push_back(std::string(1, static_cast<char>('A' + entry - 1)));
        subject.command.arguments.push_back(
            catalogue.descriptions[static_cast<std::size_t>(entry)]);
    }
    // No user settings: every run draws the same.
    subject.command.environment = {{"DIALOGRC", "/dev/null"}};
    subject.startScreenComplete = [](const pty::ScreenSnapshot &shown) {
        // The buttons come after the list.
        return shown.contains("<Cancel>");
    };
    subject.takesKeys = true;
    subject.acceptedKey = [](pty::TerminalScreen &screen) {
        return screen.keyBytes(pty::Key::down);
    };
    subject.refusedKey = "z";
    return subject;
}

Subject floorSubject(const std::string &name, const std::string &path) {
    Subject subject;
    subject.name = name;
    subject.command.arguments = {path, floorLine};
    subject.startScreenComplete = [](const pty::ScreenSnapshot &shown) {
        return shown.text(1).starts_with(floorLine);
    };
    return subject;
}

} // namespace bench
