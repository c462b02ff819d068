#include "builder/AddEntry.hpp"

#include "builder/ColourChooser.hpp"
#include "builder/DesignerState.hpp"
#include "builder/EchoStrip.hpp"
#include "dosprompt/DosCodes.hpp"

namespace builder {

void addEntry(DesignerState &state, int menuEntry) {
    const auto entry = static_cast<std::size_t>(menuEntry);
    echoOnStrip(state, state.catalogue.descriptions[entry]);
    if (menuEntry == colourEntry) {
        runColourChooser(state);
        return;
    }
    state.prompt.store(dosprompt::codeMark + state.catalogue.metaCodes[entry]);
}

} // namespace builder
