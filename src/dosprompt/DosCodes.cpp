/*
 * Looks up PROMPT codes both ways: from a typed character to its table entry, and from a code back
 * to its letter. The compile-time checks hold the three tables to lower-case letters, because the
 * lookup lowers only the character it is given, and keep the letter of noDosCode out of them.
 */
#include "dosprompt/DosCodes.hpp"

#include "console/base/AsciiCase.hpp"

#include <algorithm>

namespace dosprompt {

using console::lowerCase;

namespace {

constexpr bool lowerCaseLetters(std::span<const DosCodeEntry> codes) {
    return std::ranges::all_of(
        codes, [](const DosCodeEntry &entry) { return entry.letter == lowerCase(entry.letter); });
}

} // namespace

namespace {

constexpr bool leavesNoDosCodeUnknown(std::span<const DosCodeEntry> codes) {
    return std::ranges::none_of(
        codes, [](const DosCodeEntry &entry) { return entry.letter == noDosCode.back(); });
}

} // namespace

static_assert(leavesNoDosCodeUnknown(dosCodes) && leavesNoDosCodeUnknown(dosBoxXCodes) &&
                  leavesNoDosCodeUnknown(freeDosCodes),
              "noDosCode shows nothing in every DOS");

static_assert(lowerCaseLetters(dosCodes) && lowerCaseLetters(dosBoxXCodes) &&
                  lowerCaseLetters(freeDosCodes),
              "the tables' letters are lower case; dosCodeFor takes either");

const DosCodeEntry *dosCodeFor(char character, std::span<const DosCodeEntry> codes) {
    const char letter = lowerCase(character);
    const auto found = std::ranges::find(codes, letter, &DosCodeEntry::letter);
    return found == codes.end() ? nullptr : &*found;
}

// The code must be one that dosCodes holds, as escape is: the search result is read without a
// check for the end.
char letterOf(DosCode code) {
    return std::ranges::find(dosCodes, code, &DosCodeEntry::code)->letter;
}

} // namespace dosprompt
