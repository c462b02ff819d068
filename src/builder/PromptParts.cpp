/*
 * Keeps the chosen parts in order and joins them into the line to save.
 */
#include "builder/PromptParts.hpp"

#include "dosprompt/DosCodes.hpp"

namespace builder {

bool PromptParts::store(std::string part) {
    if (full()) {
        return false;
    }
    // Slot 0 stays unused; the last part goes into slot 100 and leaves nextPart at 101, which
    // full() reports.
    parts[static_cast<std::size_t>(nextPart)] = std::move(part);
    ++nextPart;
    return true;
}

namespace {

constexpr std::string_view promptCommand = "PROMPT ";
// What a command interpreter may skip before the PROMPT text, and trim after the line.
constexpr std::string_view leadingDelimiters = " \t=,;";
constexpr std::string_view trailingBlanks = " \t";

} // namespace

std::string promptLine(const PromptParts &prompt) {
    std::string text;
    for (int part = 1; part < prompt.nextPart; ++part) {
        text += prompt.parts[static_cast<std::size_t>(part)];
    }
    // The joined text is tested, not each part: a text of one blank gets the code on both sides,
    // and no parts at all give just "PROMPT ".
    if (!text.empty() && leadingDelimiters.find(text.front()) != std::string_view::npos) {
        text.insert(0, dosprompt::noDosCode);
    }
    if (!text.empty() && trailingBlanks.find(text.back()) != std::string_view::npos) {
        text += dosprompt::noDosCode;
    }
    return std::string(promptCommand) + text;
}

} // namespace builder
