#include "DriveFolder.hpp"

#include "dosprompt/PrintableText.hpp"

#include <cerrno>
#include <cstring>

namespace cli {

namespace {

constexpr const char *currentDirectory = ".";

} // namespace

std::variant<console::DosDrive, std::string>
openDriveFolder(console::FileSystem &fileSystem, const std::optional<std::string> &drive) {
    auto opened = console::DosDrive::open(fileSystem, drive.value_or(currentDirectory));
    if (opened.ok()) {
        return std::move(opened.value());
    }
    const std::string shown = drive ? "--drive \"" + dosprompt::withControlsShown(*drive) + "\": "
                                    : std::string("the current directory: ");
    switch (opened.error()) {
    case ENOENT:
        return shown + "no such directory";
    case ENOTDIR:
        return shown + "not a directory";
    default:
        return shown + std::strerror(opened.error());
    }
}

} // namespace cli
