/*
 * Turns error codes and code locations into the text that an error report shows.
 */
#include "console/base/ErrorReport.hpp"

#include <cstdio>

namespace console {

const char *errorMessage(ErrorCode code) {
    // There is no default case: a value outside the enumeration falls through to the general
    // message below.
    switch (code) {
    case ErrorCode::illegalFunctionCall:
        return "Illegal function call";
    case ErrorCode::badFileNumber:
        return "Bad file number";
    case ErrorCode::diskFull:
        return "Disk full";
    case ErrorCode::tooManyFiles:
        return "Too many files";
    case ErrorCode::diskWriteProtect:
        return "Disk Write Protect";
    case ErrorCode::diskNotReady:
        return "Disk not Ready";
    case ErrorCode::diskMediaError:
        return "Disk Media Error";
    }
    return "Unprintable error";
}

std::string formatLocation(CodeLocation location) {
    // Four digits, a colon, four digits and the terminating NUL fill exactly 10 bytes; 16-bit
    // values cannot need more.
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", location.segment, location.offset);
    return text;
}

} // namespace console
