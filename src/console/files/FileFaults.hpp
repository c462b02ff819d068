#pragma once

#include "console/base/ErrorReport.hpp"

#include <stdexcept>

namespace console {

// Where the text files send a fault: the program's fatal error report, which ends the program.
class FaultSink {
public:
    virtual ~FaultSink() = default;
    [[noreturn]] virtual void reportError(ErrorCode code, CodeLocation location) = 0;
};

// Reports the fault and never returns: a sink that returned would be a fault of the program.
[[noreturn]] inline void reportFault(FaultSink &faults, ErrorCode code, CodeLocation location) {
    faults.reportError(code, location);
    throw std::logic_error("the fault report returned");
}

// Asked while the files wait on something other than a key (another designer's lock): ends the
// program at once when the break key was pressed or an ending signal came meanwhile.
class BreakCheck {
public:
    virtual ~BreakCheck() = default;
    virtual void endIfAsked() = 0;
};

} // namespace console
