/*
 * Plays a prompt text onto a new screen: the text is read into commands once, and the driver then
 * carries them out for the first prompt and again after each Enter.
 */
#include "dosprompt/PromptPreview.hpp"

#include "dosprompt/AnsiInterpreter.hpp"

#include <string>
#include <vector>

namespace dosprompt {

namespace {

constexpr std::string_view lineEnd = "\r\n";

} // namespace

console::Screen previewScreen(std::string_view promptText, const DosMachine &machine,
                              const DosModel &dos) {
    console::Screen screen;
    AnsiInterpreter driver(screen, *dos.driver);
    const std::vector<PromptCommand> commands = readPrompt(promptText, dos);
    // Every showing uses the same screen, so what one prompt leaves there is what the next is
    // drawn over.
    const auto showPrompt = [&] {
        for (const PromptCommand &command : commands) {
            driver.carryOut(command, commandOutput(command, machine, dos));
        }
    };
    showPrompt();
    for (int enter = 0; enter < previewEnters; ++enter) {
        driver.write(lineEnd);
        showPrompt();
    }
    screen.setCursorShape(console::CursorShape::lowBar);
    screen.setCursorVisible(true);
    return screen;
}

} // namespace dosprompt
