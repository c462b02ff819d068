#include "Subject.hpp"

#include "builder/CodeCatalogue.hpp"
#include "builder/EchoStrip.hpp"
#include "builder/FixedTexts.hpp"
#include "builder/MenuPanel.hpp"
#include "console/screen/Screen.hpp"

namespace bench {

namespace {

constexpr char echoedKey = 't';
// The menu entry of a key: (code AND 95) - 64.
constexpr int echoedEntry = (echoedKey & 95) - 64;
constexpr const char *chooserTitle = "Enter a foreground & background color";

std::string description(int entry) {
    builder::CodeCatalogue catalogue;
    builder::loadCatalogue(catalogue);
    return catalogue.descriptions[static_cast<std::size_t>(entry)];
}

bool startScreenDrawn(const pty::ScreenSnapshot &shown) {
    // Rows come out top to bottom: the banner on the last row is drawn last.
    const std::string lastEntry = description(builder::menuEntryCount);
    return shown.text(builder::lastMenuRow).find(lastEntry) != std::string::npos &&
           shown.text(console::screenRows) == builder::titleBanner;
}

// A menu of the program's entries, one letter each, at the program's size, as dialog and
// whiptail take it on their command lines.
std::vector<std::string> menuArguments(const std::string &path) {
    builder::CodeCatalogue catalogue;
    builder::loadCatalogue(catalogue);
    std::vector<std::string> arguments = {path,
                                          "--menu",
                                          std::string(builder::instructionLine),
                                          std::to_string(console::screenRows),
                                          std::to_string(console::screenColumns),
                                          "0"};
    for (int entry = 1; entry <= builder::menuEntryCount; ++entry) {
        arguments.push_back(std::string(1, static_cast<char>('A' + entry - 1)));
        arguments.push_back(catalogue.descriptions[static_cast<std::size_t>(entry)]);
    }
    return arguments;
}

// The down arrow moves the highlight; 'z' starts no entry and no button.
void giveMenuKeys(Subject &subject) {
    subject.takesKeys = true;
    subject.acceptedKey = [](pty::TerminalScreen &screen) {
        return screen.keyBytes(pty::Key::down);
    };
    subject.refusedKey = "z";
}

} // namespace

Subject promptDesignerSubject(const std::string &path, const std::vector<std::string> &arguments) {
    Subject subject;
    subject.name = "prompt-designer";
    subject.command.arguments = {path};
    subject.command.arguments.insert(subject.command.arguments.end(), arguments.begin(),
                                     arguments.end());
    subject.startScreenComplete = startScreenDrawn;
    subject.takesKeys = true;
    subject.acceptedKey = [](pty::TerminalScreen &) { return std::string(1, echoedKey); };
    subject.refusedKey = "z";
    subject.secondScreenKey = "V";
    subject.secondScreenShown = [](const pty::ScreenSnapshot &shown) {
        return shown.text(1).find(chooserTitle) != std::string::npos;
    };
    // The echo is the entry's description and a '+', each one after the one before.
    const std::size_t echoLength = description(echoedEntry).size() + 1;
    subject.leastAcceptedBytes = [echoLength](int n) {
        const int column = 1 + n * static_cast<int>(echoLength);
        return leastBytesToShow(builder::echoStripFirstRow, column, echoLength);
    };
    return subject;
}

Subject dialogSubject(const std::string &path) {
    Subject subject;
    subject.name = "dialog";
    subject.command.arguments = menuArguments(path);
    // No user settings: every run draws the same.
    subject.command.environment = {{"DIALOGRC", "/dev/null"}};
    subject.startScreenComplete = [](const pty::ScreenSnapshot &shown) {
        // The buttons come after the list and the frame.
        return shown.contains("<Cancel>");
    };
    giveMenuKeys(subject);
    return subject;
}

Subject whiptailSubject(const std::string &path) {
    Subject subject;
    subject.name = "whiptail";
    subject.command.arguments = menuArguments(path);
    // Its own colours, whatever the caller's environment sets.
    subject.command.environment = {{"NEWT_COLORS", ""}};
    subject.startScreenComplete = [](const pty::ScreenSnapshot &shown) {
        // The rows come out top to bottom: the buttons, then the frame's bottom edge, whose
        // last corner comes last of all.
        return shown.contains("<Cancel>") && shown.text(shown.rows, shown.columns, 1) == "┘";
    };
    giveMenuKeys(subject);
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
