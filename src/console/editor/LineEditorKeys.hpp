#pragma once

#include "console/keyboard/Keys.hpp"

#include <optional>

namespace console {

// The line editor's own codes for its keys. Each is also what Ctrl with a letter or symbol key
// gives, and acts the same.
namespace editorKey {
inline constexpr unsigned char ctrlLeft = 2;
// Never the break key, which ends the program when the console fetches it: code 3 typed as a
// character (the code page's heart glyph), refused like every other key that edits nothing.
inline constexpr unsigned char ctrlC = ctrlCCode;
inline constexpr unsigned char ctrlEnd = 5;
inline constexpr unsigned char ctrlRight = 6;
inline constexpr unsigned char backspace = backspaceCode;
inline constexpr unsigned char tab = tabCode;
inline constexpr unsigned char ctrlEnter = lineFeedCode;
inline constexpr unsigned char home = 11;
inline constexpr unsigned char ctrlHome = 12;
inline constexpr unsigned char enter = carriageReturnCode;
inline constexpr unsigned char end = 14;
inline constexpr unsigned char insert = 18;
inline constexpr unsigned char escape = escapeCode;
inline constexpr unsigned char right = 28;
inline constexpr unsigned char left = 29;
inline constexpr unsigned char up = 30;
inline constexpr unsigned char down = 31;
inline constexpr unsigned char del = deleteCode;
// Ctrl-Z types the end-of-file character, which ends the text of the DOS file a line is saved
// in: the editor refuses it.
inline constexpr unsigned char endOfFile = endOfFileCode;
// Ctrl-PgDn is no editing key: it types this character.
inline constexpr unsigned char ctrlPgDnCharacter = 1;
} // namespace editorKey

// The characters that would break the line in the DOS file it is saved in: a line feed or a
// carriage return ends it, the end-of-file character ends the file's text. The editor stores
// none of them, however they are typed.
inline constexpr bool breaksTheSavedLine(unsigned char character) {
    return character == lineFeedCode || character == carriageReturnCode ||
           character == endOfFileCode;
}

// The code a key has for the line editor: an ordinary key's own code, the editor's code for an
// extended key it knows, and nothing for every other extended key (which it refuses).
std::optional<unsigned char> lineEditorCode(const KeyText &key);

} // namespace console
