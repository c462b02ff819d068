#include "console/windows/ConsoleSignals.hpp"

#include <atomic>
#include <csignal>
#include <stdexcept>

namespace console {

namespace {

// Windows ends the process about five seconds after a close event whatever the handler does.
constexpr DWORD restoreWaitMs = 4000;

// What the handlers need, set up before they are installed and left alone while they are.
struct SignalState {
    HANDLE output = INVALID_HANDLE_VALUE;
    std::string restoreBytes;
    const ConsoleModes *modes = nullptr;
    HANDLE arrived = nullptr;
    HANDLE restored = nullptr;
    std::atomic<int> ending{0};
    std::atomic<bool> breakAsked{false};
    std::atomic<bool> crashed{false};
    LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
};

SignalState state;

BOOL WINAPI onControlEvent(DWORD event) {
    switch (event) {
    // Ctrl-C typed comes as a key while the console's input is not processed; this is one that
    // comes as a signal all the same (Wine's console in a terminal sends it so).
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        state.breakAsked = true;
        SetEvent(state.arrived);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
        int none = 0;
        state.ending.compare_exchange_strong(none, consoleClosedEnding);
        SetEvent(state.arrived);
        WaitForSingleObject(state.restored, restoreWaitMs);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void restoreAfterCrash() {
    if (state.crashed.exchange(true)) {
        return;
    }
    DWORD written = 0;
    WriteFile(state.output, state.restoreBytes.data(),
              static_cast<DWORD>(state.restoreBytes.size()), &written, nullptr);
    state.modes->restore();
}

LONG WINAPI onCrash(EXCEPTION_POINTERS *exception) {
    restoreAfterCrash();
    return state.previousFilter != nullptr ? state.previousFilter(exception)
                                           : EXCEPTION_CONTINUE_SEARCH;
}

void onAbort(int signalNumber) {
    restoreAfterCrash();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

ConsoleSignals::ConsoleSignals(HANDLE output, std::string restoreBytes, const ConsoleModes &modes)
    : arrived_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      restored_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (arrived_ == nullptr || restored_ == nullptr) {
        throw std::runtime_error("cannot make the console's events");
    }
    state.output = output;
    state.restoreBytes = std::move(restoreBytes);
    state.modes = &modes;
    state.arrived = arrived_;
    state.restored = restored_;
    state.ending = 0;
    state.breakAsked = false;
    state.crashed = false;
    state.previousFilter = SetUnhandledExceptionFilter(onCrash);
    std::signal(SIGABRT, onAbort);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
}

ConsoleSignals::~ConsoleSignals() {
    SetConsoleCtrlHandler(onControlEvent, FALSE);
    std::signal(SIGABRT, SIG_DFL);
    SetUnhandledExceptionFilter(state.previousFilter);
    // The events stay open: a close event's handler may still be waiting on one.
    consoleRestored();
}

std::optional<int> ConsoleSignals::ending() const {
    const int ending = state.ending;
    return ending != 0 ? std::optional(ending) : std::nullopt;
}

bool ConsoleSignals::takeBreak() {
    return state.breakAsked.exchange(false);
}

void ConsoleSignals::consoleRestored() {
    SetEvent(restored_);
}

} // namespace console
