#pragma once

#include <string>
#include <string_view>

namespace bench {

// Watches a program's output, across reads, for requests a terminal answers by sending bytes
// back: device attributes (CSI c), status and cursor reports (CSI n), mode reports (CSI $ p),
// the terminal's version (CSI > q), the old identify request (ESC Z), device control strings
// and colour queries (OSC with "?"). A program that sends one waits for the answer, so the
// output has to reach the emulator before it can go on.
class TerminalQueryWatch {
public:
    // Whether a request ended in these bytes.
    bool endsRequestIn(std::string_view bytes);
    int requestsSeen() const { return requests_; }

private:
    enum class State { text, escape, controlSequence, controlString, controlStringEscape };

    bool controlSequenceAsks(char final) const;
    bool controlStringAsks() const;

    State state_ = State::text;
    // The parameter and intermediate bytes of the control sequence or string being read.
    std::string sequence_;
    bool deviceControl_ = false;
    int requests_ = 0;
};

} // namespace bench
