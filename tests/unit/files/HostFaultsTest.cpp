/*
 * Runs a table of host errors through createFaultCode and diskFaultCode, which give the DOS error
 * for a failed creation and for a failed write.
 */
#include "console/files/HostFaults.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using console::ErrorCode;

constexpr ErrorCode tooManyFiles = ErrorCode::tooManyFiles;
constexpr ErrorCode diskNotReady = ErrorCode::diskNotReady;

TEST(HostFaults, MapToDosErrors) {
    struct Case {
        // Either an errno value or the console's own notARegularFile, which shares the type.
        console::HostError error;
        ErrorCode whenCreating;
        ErrorCode whenWriting;
    };
    // The same error may give two codes: ENOSPC is tooManyFiles when a file is created but
    // diskFull when one is written. Write protection, a device that is not there and EIO give the
    // same code both times.
    const Case cases[] = {
        {ENOSPC, tooManyFiles, ErrorCode::diskFull},
        {EDQUOT, tooManyFiles, ErrorCode::diskFull},
        {EFBIG, tooManyFiles, ErrorCode::diskFull},
        {console::notARegularFile, tooManyFiles, ErrorCode::diskMediaError},
        {EROFS, ErrorCode::diskWriteProtect, ErrorCode::diskWriteProtect},
        {EACCES, ErrorCode::diskWriteProtect, ErrorCode::diskWriteProtect},
        {EPERM, ErrorCode::diskWriteProtect, ErrorCode::diskWriteProtect},
        {ENXIO, diskNotReady, diskNotReady},
        {ENODEV, diskNotReady, diskNotReady},
        {EIO, ErrorCode::diskMediaError, ErrorCode::diskMediaError},
        {EBADF, tooManyFiles, ErrorCode::diskMediaError},
        {ENOENT, tooManyFiles, ErrorCode::diskMediaError},
        {EISDIR, tooManyFiles, ErrorCode::diskMediaError},
        {EMFILE, tooManyFiles, ErrorCode::diskMediaError},
        {ELOOP, tooManyFiles, ErrorCode::diskMediaError},
    };
    for (const auto &[error, whenCreating, whenWriting] : cases) {
        // Names the error in a failure message, since the rows share the same two checks.
        SCOPED_TRACE(error);
        EXPECT_EQ(console::createFaultCode(error), whenCreating);
        EXPECT_EQ(console::diskFaultCode(error), whenWriting);
    }
}

} // namespace
