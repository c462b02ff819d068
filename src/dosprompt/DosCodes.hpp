#pragma once

#include <array>
#include <string_view>

namespace dosprompt {

// The character that starts a code in a PROMPT text.
inline constexpr char codeMark = '$';
// What $E stands for: the character that starts an ANSI escape sequence.
inline constexpr std::string_view escapeText = "\x1b";
inline constexpr char escapeCharacter = escapeText.front();

// The codes the DOS 6.22 command interpreter expands in a PROMPT text, after the "$".
enum class DosCode {
    equals,
    dollar,
    time,
    date,
    path,
    version,
    drive,
    greaterThan,
    lessThan,
    bar,
    lineBreak,
    escape,
    backspace,
};

// One code: the character after the "$" (DOS takes a letter in either case), what it does in
// words, and what DOS writes for it where that does not depend on the machine (empty where
// it does: the time, the date, the path, the version, the drive).
struct DosCodeEntry {
    DosCode code;
    char letter;
    std::string_view meaning;
    std::string_view fixedOutput;
};

inline constexpr std::array<DosCodeEntry, 13> dosCodes{{
    {DosCode::equals, 'q', "Print =", "="},
    {DosCode::dollar, '$', "Print $", "$"},
    {DosCode::time, 't', "Print the time", ""},
    {DosCode::date, 'd', "Print the date", ""},
    {DosCode::path, 'p', "Print the current drive and path", ""},
    {DosCode::version, 'v', "Print the DOS version", ""},
    {DosCode::drive, 'n', "Print the current drive", ""},
    {DosCode::greaterThan, 'g', "Print >", ">"},
    {DosCode::lessThan, 'l', "Print <", "<"},
    {DosCode::bar, 'b', "Print |", "|"},
    {DosCode::lineBreak, '_', "Carriage return and line feed", "\r\n"},
    {DosCode::escape, 'e', "Escape character", escapeText},
    // Back, a blank over the character before, back again.
    {DosCode::backspace, 'h', "Backspace, erasing the previous character", "\b \b"},
}};

// The code a character after the "$" stands for, in either case; nothing for a character
// DOS does not know there (it then shows nothing at all).
const DosCodeEntry *dosCodeFor(char character);

// The character after the "$" that gives the code.
char letterOf(DosCode code);

} // namespace dosprompt
