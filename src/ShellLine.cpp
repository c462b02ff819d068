#include "ShellLine.hpp"

#include "CommandLine.hpp"
#include "Host.hpp"

#include <new>
#include <string>

namespace cli {

void writeForTheShell(std::FILE *stream, std::string_view message) {
    std::fprintf(stream, "%.*s: ", static_cast<int>(programName.size()), programName.data());
    try {
        const std::string text = console::textForTheShell(message, console::shellCharacterSet());
        std::fprintf(stream, "%s\n", text.c_str());
    } catch (const std::bad_alloc &) {
        // The one message that comes when nothing can be allocated is plain ASCII.
        std::fprintf(stream, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
}

std::string textForTheShell(std::string_view text) {
    return console::textForTheShell(text, console::shellCharacterSet());
}

} // namespace cli
