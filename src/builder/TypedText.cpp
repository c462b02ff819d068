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

// A character after a "$" that makes no code with it in the saved line.
bool endsNoCode(char character) {
    return isRedirection(character) || character == dosprompt::batchVariableMark;
}

// "%" as the batch file has to hold it for the DOS to show one: "%%", and for a DOS that
// reads "%" once more as it shows the prompt, "%%%%".
std::string percentFor(const dosprompt::DosModel &dos) {
    return std::string(dos.variablesInPrompt ? 4 : 2, dosprompt::batchVariableMark);
}

// "/?" with a code that shows nothing between its two characters, so that no DOS takes it
// for PROMPT's help switch.
std::string withHelpSwitchSplit(std::string text) {
    const std::string_view helpSwitch = dosprompt::helpSwitch;
    for (std::size_t at = text.find(helpSwitch); at != std::string::npos;
         at = text.find(helpSwitch, at + dosprompt::noDosCode.size() + helpSwitch.size())) {
        text.insert(at + 1, dosprompt::noDosCode);
    }
    return text;
}

} // namespace

std::string promptTextShowing(std::string_view typed, const dosprompt::DosModel &dos) {
    std::string text;
    text.reserve(typed.size());
    for (std::size_t at = 0; at < typed.size(); ++at) {
        const char character = typed[at];
        if (isRedirection(character)) {
            text += printingCode(character);
        } else if (character == dosprompt::batchVariableMark) {
            text += percentFor(dos);
        } else if (character != dosprompt::codeMark) {
            text += character;
        } else if (at + 1 == typed.size() || endsNoCode(typed[at + 1])) {
            // No code letter follows in the text: a "$" that would join the next part, a
            // redirection character or a "%" into a code shows as itself.
            text += code(DosCode::dollar);
        } else {
            // A code as typed, "$" and its letter.
            text += character;
            text += typed[++at];
        }
    }
    return withHelpSwitchSplit(std::move(text));
}

} // namespace builder
