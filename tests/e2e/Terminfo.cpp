#include "Terminfo.hpp"

#include "ProgramRun.hpp"

#include <stdexcept>

namespace e2e {

// Through tput, which prints the capability's bytes as they are, so that nothing here has to
// know terminfo's own escapes.
std::optional<std::string> terminfoString(const std::string &term, const std::string &capability) {
    const ProgramRun tput = runCommand({"tput", "-T", term, capability});
    if (tput.status < 0) {
        throw std::runtime_error("tput failed");
    }
    if (tput.status != 0 || tput.standardOutput.empty()) {
        return std::nullopt;
    }
    return tput.standardOutput;
}

} // namespace e2e
