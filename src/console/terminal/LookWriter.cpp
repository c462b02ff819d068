/*
 * Decides what colour the terminal can show and writes the sequences that take it from one cell
 * look to the next. The support is worked out once, in the constructor, and picks between PC
 * colours and the palette sequences at each colour change. The look in force is kept in shown_,
 * which is right only while the output is written in order and nothing else changes the look.
 */
#include "console/terminal/LookWriter.hpp"

#include "console/terminal/PcPalette.hpp"
#include "console/terminal/SequenceParameters.hpp"

namespace console {

namespace {

constexpr int brightColourCount = 16;

// Direct-colour types are named so: xterm-direct, vte-direct, xterm-direct2, ...
constexpr std::string_view directColourType = "-direct";
constexpr std::string_view trueColourNames[] = {"truecolor", "24bit"};

} // namespace

bool showsTrueColour(const TerminalDescription &description, std::string_view colourTerm) {
    // The value must match a name exactly, in lower case; anything else leaves the answer to the
    // description.
    for (const std::string_view name : trueColourNames) {
        if (colourTerm == name) {
            return true;
        }
    }
    return description.rgbColours || description.trueColour ||
           description.type.find(directColourType) != std::string::npos;
}

ColourSupport colourSupportOf(const TerminalDescription &description,
                              const TerminalSettings &settings) {
    ColourSupport support;
    support.colours = !description.foreground.empty() && !description.background.empty() &&
                      description.colours > 0 && description.colourPairs > 0;
    // Without colours the function ends here, so a choice of the PC palette has no effect; reverse
    // is looked at in this case only.
    if (!support.colours) {
        support.reverse = !description.reverse.empty();
        return support;
    }
    support.brightColours = description.colours >= brightColourCount && !description.rgbColours;
    switch (settings.colours) {
    case ColourChoice::pc:
        support.pcPalette = true;
        break;
    case ColourChoice::terminal:
        break;
    case ColourChoice::automatic:
        support.pcPalette = showsTrueColour(description, settings.colourTerm);
        break;
    }
    return support;
}

LookWriter::LookWriter(const TerminalDescription &description, const TerminalSettings &settings)
    : sgr0_(description.plainLook), bold_(description.bold), blink_(description.blink),
      reverse_(description.reverse), setaf_(description.foreground), setab_(description.background),
      originalPair_(description.originalColours), support_(colourSupportOf(description, settings)) {
}

void LookWriter::writeColours(std::string &out, const CellLook &look, bool foreground,
                              bool background) {
    // An empty optional leaves that half of the colours out, so a change of background alone does
    // not repeat the foreground.
    if (support_.pcPalette) {
        appendPcColours(out, foreground ? std::optional(look.foreground) : std::nullopt,
                        background ? std::optional(look.background) : std::nullopt);
        return;
    }
    if (foreground) {
        out += withParameters(setaf_, look.foreground);
    }
    if (background) {
        out += withParameters(setab_, look.background);
    }
}

void LookWriter::changeTo(std::string &out, const CellLook &look) {
    // Bold, blink and reverse go off only with everything else, colours with them.
    const bool onlyColours = shown_ && shown_->bold == look.bold && shown_->blink == look.blink &&
                             shown_->reverse == look.reverse && shown_->coloured && look.coloured;
    // Going from colours 7 on 1 to 7 on 4 with the same attributes writes just the background. An
    // unknown look, or one without colours on either side, takes the full way below.
    if (onlyColours) {
        writeColours(out, look, shown_->foreground != look.foreground,
                     shown_->background != look.background);
        shown_ = look;
        return;
    }
    shown_ = look;
    // The reset has to come first, since it would undo attributes and colours written before it.
    out += sgr0_;
    if (look.bold) {
        out += bold_;
    }
    if (look.blink) {
        out += blink_;
    }
    if (look.reverse) {
        out += reverse_;
    }
    if (look.coloured) {
        // Both colours are written even if one equals the old look's, because the reset has
        // dropped them.
        writeColours(out, look, true, true);
    }
}

void LookWriter::plain(std::string &out) {
    // An unknown look is not equal to the plain one, so after forget() the reset is written.
    if (shown_ == CellLook{}) {
        return;
    }
    out += sgr0_;
    if (support_.colours) {
        out += originalPair_;
    }
    // Recording the plain look makes a second call write nothing, and the next coloured cell sets
    // both its colours.
    shown_ = CellLook{};
}

} // namespace console
