#pragma once

#include "dosprompt/JoinedTables.hpp"

#include <array>
#include <span>
#include <string_view>

namespace dosprompt {

// The character that starts a code in a PROMPT text.
inline constexpr char codeMark = '$';
// What $E stands for: the character that starts an ANSI escape sequence.
inline constexpr std::string_view escapeText = "\x1b";
inline constexpr char escapeCharacter = escapeText.front();

// The codes a DOS command interpreter expands in a PROMPT text, after the "$".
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
    ampersand,
    openParenthesis,
    closeParenthesis,
    blank,
    remoteName,    // the network name of the current drive
    pushedFolders, // a "+" for each folder PUSHD has kept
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

// The codes every one of the DOSes knows alike.
inline constexpr std::array<DosCodeEntry, 12> sharedDosCodes{{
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
}};

// The codes of MS-DOS 6.22's command interpreter: its $H goes back, writes a blank over the
// character before and goes back again.
inline constexpr auto dosCodes = joinedTables(
    sharedDosCodes,
    std::array<DosCodeEntry, 1>{
        {{DosCode::backspace, 'h', "Backspace, erasing the previous character", "\b \b"}}});

// The codes DOSBox-X and FreeDOS add alike: $A $C $F $S, and $H a backspace that erases
// nothing.
inline constexpr std::array<DosCodeEntry, 5> bracketAndBlankCodes{{
    {DosCode::backspace, 'h', "Backspace, over the previous character without erasing it", "\b"},
    {DosCode::ampersand, 'a', "Print &", "&"},
    {DosCode::openParenthesis, 'c', "Print (", "("},
    {DosCode::closeParenthesis, 'f', "Print )", ")"},
    {DosCode::blank, 's', "Print a blank", " "},
}};

// DOSBox-X's shell (src/shell/shell_misc.cpp, DOS_Shell::ShowPrompt): $M and $+ known but
// showing nothing.
inline constexpr auto dosBoxXCodes =
    joinedTables(sharedDosCodes, bracketAndBlankCodes,
                 std::array<DosCodeEntry, 2>{{
                     {DosCode::remoteName, 'm', "Nothing: DOSBox-X shows no network name", ""},
                     {DosCode::pushedFolders, '+', "Nothing: DOSBox-X keeps no PUSHD folders", ""},
                 }});

// FreeDOS's shell (FreeCOM, lib/prprompt.c, displayPrompt): $+ for the PUSHD folders.
inline constexpr auto freeDosCodes =
    joinedTables(sharedDosCodes, bracketAndBlankCodes,
                 std::array<DosCodeEntry, 1>{
                     {{DosCode::pushedFolders, '+', "Print a + for each folder PUSHD keeps", ""}}});

// A code none of the DOSes knows, which shows nothing: put between "/" and "?" it keeps them
// from being PROMPT's help switch, and before or after a blank it keeps the blank from being
// skipped or trimmed at the line's ends.
inline constexpr std::string_view noDosCode = "$z";

// The code a character after the "$" stands for among the codes, in either case; nothing for
// a character that DOS does not know there (it then shows nothing at all).
const DosCodeEntry *dosCodeFor(char character, std::span<const DosCodeEntry> codes = dosCodes);

// The character after the "$" that gives the code.
char letterOf(DosCode code);

} // namespace dosprompt
