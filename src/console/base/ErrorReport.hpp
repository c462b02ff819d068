#pragma once

#include <cstdint>
#include <string>

namespace console {

enum class ErrorCode {
    illegalFunctionCall = 5,
    badFileNumber = 52,
    diskFull = 61,
    tooManyFiles = 67,
    diskWriteProtect = 70,
    diskNotReady = 71,
    diskMediaError = 72,
};

// Where in the program an error was raised; shown as four hex digits, a colon, four more.
struct CodeLocation {
    std::uint16_t segment;
    std::uint16_t offset;
};

const char *errorMessage(ErrorCode code);
std::string formatLocation(CodeLocation location);

} // namespace console
