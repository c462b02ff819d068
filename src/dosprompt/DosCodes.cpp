#include "dosprompt/DosCodes.hpp"

#include "console/base/AsciiCase.hpp"

#include <algorithm>

namespace dosprompt {

using console::lowerCase;

static_assert(std::ranges::all_of(dosCodes,
                                  [](const DosCodeEntry &entry) {
                                      return entry.letter == lowerCase(entry.letter);
                                  }),
              "the table's letters are lower case; dosCodeFor takes either");

const DosCodeEntry *dosCodeFor(char character) {
    const char letter = lowerCase(character);
    const auto *found = std::ranges::find(dosCodes, letter, &DosCodeEntry::letter);
    return found == dosCodes.end() ? nullptr : found;
}

char letterOf(DosCode code) {
    return std::ranges::find(dosCodes, code, &DosCodeEntry::code)->letter;
}

} // namespace dosprompt
