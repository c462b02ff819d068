#include "console/terminal/LookWriter.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

namespace {

constexpr int brightColourCount = 16;

} // namespace

ColourSupport colourSupportOf(const TerminalDescription &description) {
    ColourSupport support;
    if (description.foreground.empty() || description.background.empty()) {
        return support;
    }
    support.colours = description.colours > 0 && description.colourPairs > 0;
    support.brightColours = description.colours >= brightColourCount;
    return support;
}

LookWriter::LookWriter(const TerminalDescription &description)
    : sgr0_(description.plainLook), bold_(description.bold), blink_(description.blink),
      setaf_(description.foreground), setab_(description.background),
      originalPair_(description.originalColours), support_(colourSupportOf(description)) {}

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
