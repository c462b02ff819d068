#include "dosprompt/PromptPreview.hpp"

#include "dosprompt/AnsiInterpreter.hpp"

#include <string>
#include <vector>

namespace dosprompt {

namespace {

constexpr std::string_view lineEnd = "\r\n";

} // namespace

console::Screen previewScreen(std::string_view promptText, const DosMachine &machine) {
    console::Screen screen;
    AnsiInterpreter dos(screen);
    const std::vector<PromptCommand> commands = readPrompt(promptText);
    const auto showPrompt = [&] {
        for (const PromptCommand &command : commands) {
            dos.carryOut(command, commandOutput(command, machine));
        }
    };
    showPrompt();
    for (int enter = 0; enter < previewEnters; ++enter) {
        dos.write(lineEnd);
        showPrompt();
    }
    screen.setCursorShape(console::CursorShape::lowBar);
    screen.setCursorVisible(true);
    return screen;
}

} // namespace dosprompt
