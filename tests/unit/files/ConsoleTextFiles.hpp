#pragma once

#include "OpenedDrive.hpp"
#include "console/Console.hpp"
#include "console/files/TextFiles.hpp"

#include <string>

namespace text_file_checks {

struct HeldDrive {
    console::DosDrive drive;
};

// Text files on drive C: at the folder, reporting to the console and closed by its ending, as
// the program wires them.
class ConsoleTextFiles : private HeldDrive, public console::TextFiles {
public:
    ConsoleTextFiles(console::Console &console, console::FileSystem &fileSystem,
                     const std::string &drivePath)
        : HeldDrive{testing_support::openedDrive(fileSystem, drivePath)},
          TextFiles(console, console, HeldDrive::drive) {
        console.setFileCloser([this] { closeOrUndo(); });
    }
};

} // namespace text_file_checks
