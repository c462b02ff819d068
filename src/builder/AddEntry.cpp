/*
 * Echoes one menu entry on the strip and appends its part to the prompt; the echo comes first, so
 * the colour entry shows there before its chooser opens.
 */
#include "builder/AddEntry.hpp"

#include "builder/ColourChooser.hpp"
#include "builder/DesignerState.hpp"
#include "builder/EchoStrip.hpp"

namespace builder {

void addEntry(DesignerState &state, int k) {
    const auto entry = static_cast<std::size_t>(k);
    echoOnStrip(state, state.catalogue.descriptions[entry]);
    if (k == colourEntry) {
        runColourChooser(state);
        return;
    }
    state.prompt.store("$" + state.catalogue.metaCodes[entry]);
}

} // namespace builder
