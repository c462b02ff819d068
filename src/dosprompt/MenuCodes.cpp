/*
 * Spells a menu entry's code as text and finds the menu's words for a written code by comparing
 * with that spelling.
 */
#include "dosprompt/MenuCodes.hpp"

#include "console/base/AsciiCase.hpp"

#include <algorithm>

namespace dosprompt {

std::string menuCodeText(const MenuCode &entry) {
    std::string code(entry.sequence);
    if (entry.code) {
        code.insert(code.begin(), letterOf(*entry.code));
    }
    return code;
}

std::optional<std::string_view> menuWordsFor(std::string_view code) {
    if (code.empty()) {
        return std::nullopt;
    }
    // The code's letter in either case; the rest of a sequence as written.
    std::string asKept(code);
    // So "E[s" finds the entry "e[s", but "e[S" finds none.
    asKept.front() = console::lowerCase(asKept.front());
    const auto *found = std::ranges::find_if(menuCodes, [&asKept](const MenuCode &entry) {
        // The colour entry has no DOS code; without this test a written "*" would match it.
        return entry.code && menuCodeText(entry) == asKept;
    });
    if (found == menuCodes.end()) {
        return std::nullopt;
    }
    return found->description;
}

} // namespace dosprompt
