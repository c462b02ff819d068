/*
 * Opens the directory that serves as drive C: and turns a failure's errno value into a message and
 * an exit status, so the caller gets either an open drive or a problem ready to print.
 */
#include "DriveFolder.hpp"

#include "CommandLine.hpp"
#include "console/base/ProgramExit.hpp"
#include "dosprompt/PrintableText.hpp"

#include <cerrno>
#include <cstring>

namespace cli {

namespace {

constexpr const char *currentDirectory = ".";

} // namespace

std::variant<console::DosDrive, DriveProblem>
openDriveFolder(console::FileSystem &fileSystem, const std::optional<std::string> &drive) {
    auto opened = console::DosDrive::open(fileSystem, drive.value_or(currentDirectory));
    if (opened.ok()) {
        return std::move(opened.value());
    }
    // A given name is quoted with its control characters shown; without --drive the message speaks
    // of the current directory, as no argument is at fault.
    const std::string shown = drive ? "--drive \"" + dosprompt::withControlsShown(*drive) + "\": "
                                    : std::string("the current directory: ");
    switch (opened.error()) {
    case ENOENT:
        return DriveProblem{shown + "no such directory", exitUsageError};
    case ENOTDIR:
        return DriveProblem{shown + "not a directory", exitUsageError};
    case EMFILE:
    case ENFILE:
        return DriveProblem{shown + "no file descriptor was free", console::exitAfterError};
    default:
        return DriveProblem{shown + std::strerror(opened.error()), exitUsageError};
    }
}

} // namespace cli
