#include "ShellLine.hpp"

#include "CommandLine.hpp"

namespace cli {

void writeForTheShell(std::FILE *stream, std::string_view message) {
    std::fprintf(stream, "%.*s: %.*s\n", static_cast<int>(programName.size()), programName.data(),
                 static_cast<int>(message.size()), message.data());
}

} // namespace cli
