#include "builder/PromptSaver.hpp"

#include "builder/DesignerState.hpp"

namespace builder {

void runPromptSaver(DesignerState &state) {
    state.console.endProgram();
}

} // namespace builder
