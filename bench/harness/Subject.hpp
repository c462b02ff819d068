#pragma once

#include "LeastEcho.hpp"
#include "ObservedProgram.hpp"

#include <functional>
#include <optional>
#include <string>

namespace bench {

// How one program is measured: how it starts, when its first screen is complete, and which
// keys it takes and refuses.
struct Subject {
    std::string name;
    pty::ChildCommand command;
    ScreenCondition startScreenComplete;
    // Only start-up is measured when there are no keys (the floor).
    bool takesKeys = false;
    // What the terminal sends for a key the program answers by changing the screen.
    std::function<std::string(pty::TerminalScreen &)> acceptedKey;
    std::string refusedKey;
    // A key that opens a second screen waiting for keys, and how to tell that it shows.
    std::optional<std::string> secondScreenKey;
    ScreenCondition secondScreenShown;
    // The fewest bytes that could draw the answer to the n-th accepted key (from 0), where known.
    std::function<LeastBytes(int)> leastAcceptedBytes;
};

// The program being built, at the menu; 't' echoes "Print path+", 'z' beeps, 'V' opens the
// colour chooser.
Subject promptDesignerSubject(const std::string &path,
                              const std::vector<std::string> &arguments = {});
// Debian's dialog showing the same 22 entries as a menu at the same size; the down arrow moves
// the highlight, a letter that starts no entry and no button changes nothing.
Subject dialogSubject(const std::string &path);
// Debian's whiptail (newt) with the same menu at the same size, given the same keys as dialog.
Subject whiptailSubject(const std::string &path);
// A program that prints one line and ends.
Subject floorSubject(const std::string &name, const std::string &path);

// The one line the floor programs print.
inline constexpr const char *floorLine = "ready";

} // namespace bench
