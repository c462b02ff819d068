#include "console/terminal/LookWriter.hpp"

#include "console/terminal/Capabilities.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

LookWriter::LookWriter(ColourSupport support)
    : sgr0_(stringCapability("sgr0")), bold_(stringCapability("bold")),
      blink_(stringCapability("blink")), setaf_(stringCapability("setaf")),
      setab_(stringCapability("setab")), originalPair_(stringCapability("op")) {
    if (setaf_.empty() || setab_.empty()) {
        support.colours = false;
        support.brightColours = false;
    }
    support_ = support;
}

void LookWriter::changeTo(std::string &out, const CellLook &look) {
    // Bold and blink go off only with everything else, colours with them.
    const bool onlyColours = shown_ && shown_->bold == look.bold && shown_->blink == look.blink &&
                             shown_->coloured && look.coloured;
    if (onlyColours) {
        if (shown_->foreground != look.foreground) {
            out += tiparm(setaf_.c_str(), look.foreground);
        }
        if (shown_->background != look.background) {
            out += tiparm(setab_.c_str(), look.background);
        }
        shown_ = look;
        return;
    }
    shown_ = look;
    out += sgr0_;
    if (look.bold) {
        out += bold_;
    }
    if (look.blink) {
        out += blink_;
    }
    if (look.coloured) {
        out += tiparm(setaf_.c_str(), look.foreground);
        out += tiparm(setab_.c_str(), look.background);
    }
}

void LookWriter::plain(std::string &out) {
    if (shown_ == CellLook{}) {
        return;
    }
    out += sgr0_;
    if (support_.colours) {
        out += originalPair_;
    }
    shown_ = CellLook{};
}

} // namespace console
