#pragma once

#include "console/base/ErrorReport.hpp"
#include "console/files/FileSystem.hpp"

namespace console {

// How the host's errors become the program's error reports.

// The error for a file that cannot be created or opened.
ErrorCode createFaultCode(HostError error);
// The error for a failed read, write, flush or close of an open file.
ErrorCode diskFaultCode(HostError error);
// The error for a file that cannot be locked: one that another designer keeps locked may not be
// written now, which DOS reports as it reports a disk it may not write to.
ErrorCode lockFaultCode(HostError error);

} // namespace console
