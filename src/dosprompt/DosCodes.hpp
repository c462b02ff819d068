#pragma once

#include <optional>

namespace dosprompt {

// The character that starts a code in a PROMPT text.
inline constexpr char codeMark = '$';
// The character $E stands for: the one that starts an ANSI escape sequence.
inline constexpr char escapeCharacter = '\x1b';

// The codes the DOS 6.22 command interpreter expands in a PROMPT text, after the "$".
enum class DosCode {
    equals,      // Q
    dollar,      // $
    time,        // T
    date,        // D
    path,        // P
    version,     // V
    drive,       // N
    greaterThan, // G
    lessThan,    // L
    bar,         // B
    lineBreak,   // _
    escape,      // E
    backspace,   // H
};

// The code a character after the "$" stands for, in either case; nothing for a character
// DOS does not know there (it then shows nothing at all).
std::optional<DosCode> dosCodeFor(char character);

} // namespace dosprompt
