/*
 * Adds one menu entry to the prompt, after checking on a copy that the resulting line is short
 * enough for the chosen DOS.
 */
#include "builder/AddEntry.hpp"

#include "builder/ColourChooser.hpp"
#include "builder/DesignerState.hpp"
#include "builder/EchoStrip.hpp"
#include "dosprompt/DosCodes.hpp"

namespace builder {

bool fitsTheDosLine(const DesignerState &state, std::string_view part) {
    if (state.dos.pastLineLimit != dosprompt::PastLineLimit::fileAbandoned) {
        return true;
    }
    // The whole line is measured with the part in it, and state.prompt stays untouched; a length
    // of exactly keptLineLength still fits.
    PromptParts withPart = state.prompt;
    withPart.store(std::string(part));
    return promptLine(withPart).size() <= state.dos.keptLineLength;
}

void addEntry(DesignerState &state, int keyCode) {
    const auto entry = static_cast<std::size_t>(keyCode);
    if (keyCode == colourEntry) {
        if (!colourPartFits(state)) {
            state.console.beep();
            return;
        }
        echoOnStrip(state, state.catalogue.descriptions[entry]);
        runColourChooser(state);
        return;
    }
    // The key code is used as an index unchecked, so it must be a valid slot, counted from 1.
    const std::string part = dosprompt::codeMark + state.catalogue.metaCodes[entry];
    if (!fitsTheDosLine(state, part)) {
        state.console.beep();
        return;
    }
    echoOnStrip(state, state.catalogue.descriptions[entry]);
    state.prompt.store(part);
}

} // namespace builder
