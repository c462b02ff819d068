#include "console/terminal/CrashRestore.hpp"

#include "console/terminal/WriteAll.hpp"

#include <algorithm>
#include <stdexcept>

namespace console {

namespace {

constexpr std::size_t maxRestoreBytes = 512;
// The handler runs on a stack of its own: a crash may come from a stack that has run out.
constexpr std::size_t handlerStackSize = 64 * 1024;

char restoreBytes[maxRestoreBytes];
std::size_t restoreLength = 0;
int restoreFd = -1;
const SavedTerminalModes *savedModes = nullptr;
alignas(16) char handlerStack[handlerStackSize];

extern "C" void restoreAndDie(int number) {
    writeAll(restoreFd, restoreBytes, restoreLength);
    if (savedModes != nullptr) {
        savedModes->restoreNow();
    }
    // The handler is reset to the default action on entry and the signal is not blocked in
    // it: raising it again ends the program by it, as if it had never been caught.
    raise(number);
}

} // namespace

CrashRestore::CrashRestore(int outputFd, std::string_view bytes, const SavedTerminalModes &modes) {
    if (savedModes != nullptr) {
        throw std::logic_error("only one crash restore may exist");
    }
    restoreLength = std::min(bytes.size(), maxRestoreBytes);
    std::copy_n(bytes.data(), restoreLength, restoreBytes);
    savedModes = &modes;
    restoreFd = outputFd;

    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = restoreAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (std::size_t i = 0; i < signals_.size(); ++i) {
        sigaction(signals_[i], &action, &previous_[i]);
    }
}

CrashRestore::~CrashRestore() {
    for (std::size_t i = 0; i < signals_.size(); ++i) {
        sigaction(signals_[i], &previous_[i], nullptr);
    }
    savedModes = nullptr;
    restoreLength = 0;
}

} // namespace console
