#include "console/files/HostFaults.hpp"

#include <cerrno>
#include <optional>

namespace console {

namespace {

// A user's disk quota used up: Windows calls that a full disk and has no code of its own.
#ifdef EDQUOT
constexpr HostError quotaExceeded = EDQUOT;
#else
constexpr HostError quotaExceeded = ENOSPC;
#endif

// The faults that mean the same whatever the operation: the disk refuses writing, or is gone.
std::optional<ErrorCode> deviceFaultCode(HostError error) {
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return ErrorCode::diskWriteProtect;
    case ENXIO:
    case ENODEV:
        return ErrorCode::diskNotReady;
    default:
        return std::nullopt;
    }
}

} // namespace

ErrorCode createFaultCode(HostError error) {
    if (const auto code = deviceFaultCode(error)) {
        return *code;
    }
    return error == EIO ? ErrorCode::diskMediaError : ErrorCode::tooManyFiles;
}

ErrorCode diskFaultCode(HostError error) {
    // A file-size limit reached (ulimit -f, with SIGXFSZ ignored) is no room left for this file.
    if (error == ENOSPC || error == quotaExceeded || error == EFBIG) {
        return ErrorCode::diskFull;
    }
    return deviceFaultCode(error).value_or(ErrorCode::diskMediaError);
}

ErrorCode lockFaultCode(HostError error) {
    return error == fileLockedElsewhere ? ErrorCode::diskWriteProtect : diskFaultCode(error);
}

} // namespace console
