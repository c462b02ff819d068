#include "Terminfo.hpp"

#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>

namespace e2e {

// Through tput, which prints the capability's bytes as they are, so that nothing here has to
// know terminfo's own escapes.
std::optional<std::string> terminfoString(const std::string &term, const std::string &capability) {
    for (const std::string &name : {term, capability}) {
        if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                   "-_.+") != std::string::npos) {
            throw std::invalid_argument("not a terminfo name: " + name);
        }
    }
    const std::string command = "tput -T " + term + " " + capability + " 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run tput");
    }
    std::string bytes;
    char buffer[256];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        bytes.append(buffer, count);
    }
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status)) {
        throw std::runtime_error("tput failed");
    }
    if (WEXITSTATUS(status) != 0 || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace e2e
