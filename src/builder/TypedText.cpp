#include "builder/TypedText.hpp"

#include "dosprompt/DosCodes.hpp"
#include "dosprompt/PromptLine.hpp"

namespace builder {

namespace {

using dosprompt::DosCode;

// The characters a batch file's command line takes for a redirection or a pipe.
constexpr std::string_view redirectionCharacters = "<>|";

std::string code(DosCode dosCode) {
    return {dosprompt::codeMark, dosprompt::letterOf(dosCode)};
}

// The code that prints a redirection character.
std::string printingCode(char character) {
    switch (character) {
    case '>':
        return code(DosCode::greaterThan);
    case '<':
        return code(DosCode::lessThan);
    default:
        return code(DosCode::bar);
    }
}

bool isRedirection(char character) {
    return redirectionCharacters.find(character) != std::string_view::npos;
}

} // namespace

std::string promptTextShowing(std::string_view typed) {
    std::string text;
    text.reserve(typed.size());
    for (std::size_t at = 0; at < typed.size(); ++at) {
        const char character = typed[at];
        if (isRedirection(character)) {
            text += printingCode(character);
        } else if (character == dosprompt::batchVariableMark) {
            // "%%" is one "%" in a batch file.
            text.append(2, dosprompt::batchVariableMark);
        } else if (character != dosprompt::codeMark) {
            text += character;
        } else if (at + 1 == typed.size() || isRedirection(typed[at + 1])) {
            // No code letter follows in the text: a "$" that would join the next part, or a
            // redirection character, into a code shows as itself.
            text += code(DosCode::dollar);
        } else {
            // A code as typed, "$" and its letter.
            text += character;
            text += typed[++at];
        }
    }
    return text;
}

} // namespace builder
