/*
 * Builds the byte strings that hide, show and reshape the cursor, and leaves writing them to the
 * caller. Visibility and shape are remembered separately, and each is updated as soon as its bytes
 * are made, so the strings have to reach the terminal in the order of the calls. The constructor
 * settles whether shapes go through a sequence or through the normal and very visible cursors, and
 * show follows that choice.
 */
#include "console/terminal/CursorLook.hpp"

#include "console/terminal/SequenceParameters.hpp"

#include <string_view>

namespace console {

namespace {

// DECSCUSR shapes for the terminfo Ss capability.
constexpr int terminalDefaultShape = 0;
constexpr int blinkingBlockShape = 1;
constexpr int blinkingUnderlineShape = 3;

// Terminals whose descriptions lack Ss though the terminals obey DECSCUSR, and whose normal
// and very visible cursors look the same (or the latter is missing): mlterm, kitty and urxvt.
constexpr std::string_view typesObeyingCursorShapes[] = {"mlterm", "xterm-kitty", "kitty",
                                                         "rxvt-unicode"};
// %p1%d puts the first parameter in decimal, so shape 3 becomes ESC [ 3 blank q.
constexpr std::string_view decscusr = "\x1b[%p1%d q";

// The description's cursor shape sequence, or DECSCUSR where the terminal is known to obey it.
std::string cursorShapeSequence(const TerminalDescription &description) {
    if (!description.cursorShape.empty()) {
        return description.cursorShape;
    }
    for (const std::string_view type : typesObeyingCursorShapes) {
        // Only the start has to match, so rxvt-unicode-256color counts too, while xterm-kitty
        // needs an entry besides kitty.
        if (description.type.starts_with(type)) {
            return std::string(decscusr);
        }
    }
    return {};
}

} // namespace

// shapeReset_ is made from shapeSequence_, so shapeSequence_ must stay declared before it in the
// class.
CursorLook::CursorLook(const TerminalDescription &description)
    : hidden_(description.cursorHidden), normal_(description.cursorNormal),
      veryVisible_(description.cursorVeryVisible.empty() ? description.cursorNormal
                                                         : description.cursorVeryVisible),
      shapeSequence_(cursorShapeSequence(description)),
      shapeReset_(shapeSequence_.empty() ? description.cursorShapeReset
                                         : withParameters(shapeSequence_, terminalDefaultShape)) {}

void CursorLook::setVisibility(std::string &out, Visibility visibility) {
    // After forget() the optional is empty and equals no visibility, so the sequence is written
    // again.
    if (visibility_ == visibility) {
        return;
    }
    visibility_ = visibility;
    switch (visibility) {
    case Visibility::hidden:
        out += hidden_;
        break;
    case Visibility::normal:
        out += normal_;
        break;
    case Visibility::veryVisible:
        out += veryVisible_;
        break;
    }
}

std::string CursorLook::hide() {
    std::string out;
    setVisibility(out, Visibility::hidden);
    return out;
}

std::string CursorLook::show(CursorShape shape) {
    std::string out;
    if (shapeSequence_.empty()) {
        setVisibility(out,
                      shape == CursorShape::block ? Visibility::veryVisible : Visibility::normal);
        return out;
    }
    setVisibility(out, Visibility::normal);
    // Hiding leaves shapeShown_ alone: showing the same shape again writes only the normal
    // cursor's sequence.
    if (shapeShown_ != shape) {
        shapeShown_ = shape;
        const int code = shape == CursorShape::block ? blinkingBlockShape : blinkingUnderlineShape;
        out += withParameters(shapeSequence_, code);
    }
    return out;
}

std::string CursorLook::restore() {
    std::string out;
    if (shapeShown_) {
        out += shapeReset_;
        shapeShown_.reset();
    }
    // An unknown visibility differs from normal as well, so the cursor is then shown to be sure.
    if (visibility_ != Visibility::normal) {
        out += normal_;
        visibility_ = Visibility::normal;
    }
    return out;
}

std::string CursorLook::restoreAlways() const {
    return shapeReset_ + normal_;
}

} // namespace console
