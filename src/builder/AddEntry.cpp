#include "builder/AddEntry.hpp"

#include "builder/ColourChooser.hpp"
#include "builder/DesignerState.hpp"
#include "builder/EchoStrip.hpp"
#include "dosprompt/DosCodes.hpp"

namespace builder {

void addEntry(DesignerState &state, int keyCode) {
    const auto entry = static_cast<std::size_t>(keyCode);
    echoOnStrip(state, state.catalogue.descriptions[entry]);
    if (keyCode == colourEntry) {
        runColourChooser(state);
        return;
    }
    state.prompt.store(dosprompt::codeMark + state.catalogue.metaCodes[entry]);
}

} // namespace builder
