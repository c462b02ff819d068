#pragma once

#include "console/files/DosDrive.hpp"

#include <stdexcept>
#include <string>

namespace testing_support {

// Drive C: on the folder, which a test has made.
inline console::DosDrive openedDrive(console::FileSystem &fileSystem, const std::string &path) {
    auto drive = console::DosDrive::open(fileSystem, path);
    if (!drive.ok()) {
        throw std::runtime_error("cannot open the drive folder " + path);
    }
    return std::move(drive.value());
}

} // namespace testing_support
