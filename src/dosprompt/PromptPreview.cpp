/*
 * Expands the prompt text once and writes it through a single interpreter, with a line end before
 * each repeat, so that whatever state one prompt leaves carries into the next.
 */
#include "dosprompt/PromptPreview.hpp"

#include "dosprompt/AnsiInterpreter.hpp"

#include <string>

namespace dosprompt {

namespace {

constexpr std::string_view lineEnd = "\r\n";

} // namespace

console::Screen previewScreen(std::string_view promptText, const DosMachine &machine) {
    console::Screen screen;
    AnsiInterpreter dos(screen);
    const std::string prompt = expandPrompt(promptText, machine);
    dos.write(prompt);
    for (int enter = 0; enter < previewEnters; ++enter) {
        dos.write(lineEnd);
        dos.write(prompt);
    }
    screen.setCursorShape(console::CursorShape::lowBar);
    screen.setCursorVisible(true);
    return screen;
}

} // namespace dosprompt
