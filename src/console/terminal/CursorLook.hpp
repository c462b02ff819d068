#pragma once

#include "console/screen/Screen.hpp"
#include "console/terminal/TerminalDescription.hpp"

#include <optional>
#include <string>

namespace console {

// The bytes that show or hide the terminal's cursor and give it the screen's shape: through
// the description's cursor shape sequence where it has one (DECSCUSR where the terminal is
// known to obey it), else as its normal and very visible cursor. Nothing is written for what the
// terminal already shows.
class CursorLook {
public:
    explicit CursorLook(const TerminalDescription &description);

    std::string hide();
    std::string show(CursorShape shape);
    // Nothing is known of the cursor any more (a screen entered anew).
    void forget() { visibility_.reset(); }
    // The cursor as the terminal had it: its own shape, visible.
    std::string restore();
    // The same whatever is known, for a crash.
    std::string restoreAlways() const;

private:
    enum class Visibility { hidden, normal, veryVisible };
    void setVisibility(std::string &out, Visibility visibility);

    std::string hidden_, normal_, veryVisible_;
    std::string shapeSequence_; // Ss, when the terminal has it
    std::string shapeReset_;    // back to the terminal's own cursor shape
    std::optional<Visibility> visibility_;
    std::optional<CursorShape> shapeShown_;
};

} // namespace console
