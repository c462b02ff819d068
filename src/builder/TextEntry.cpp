#include "builder/TextEntry.hpp"

#include "builder/DesignerState.hpp"

namespace builder {

void runTextEntry(DesignerState &state) {
    state.console.beep();
}

} // namespace builder
