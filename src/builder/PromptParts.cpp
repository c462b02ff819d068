/*
 * Appends parts from slot 1 upwards and joins them into one line; with no part stored, that line
 * is just "PROMPT " and its blank.
 */
#include "builder/PromptParts.hpp"

namespace builder {

bool PromptParts::store(std::string part) {
    if (full()) {
        return false;
    }
    parts[static_cast<std::size_t>(nextPart)] = std::move(part);
    ++nextPart;
    return true;
}

std::string promptLine(const PromptParts &prompt) {
    std::string line = "PROMPT ";
    for (int part = 1; part < prompt.nextPart; ++part) {
        line += prompt.parts[static_cast<std::size_t>(part)];
    }
    return line;
}

} // namespace builder
