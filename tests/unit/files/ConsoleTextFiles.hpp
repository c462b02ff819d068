#pragma once

#include "console/Console.hpp"
#include "console/files/TextFiles.hpp"

#include <string>

namespace text_file_checks {

// Text files that report to the console and are closed by its ending, as the program wires them.
class ConsoleTextFiles : public console::TextFiles {
public:
    ConsoleTextFiles(console::Console &console, console::FileSystem &fileSystem,
                     std::string driveRoot)
        : TextFiles(console, console, fileSystem, std::move(driveRoot)) {
        console.setFileCloser([this] { closeOrUndo(); });
    }
};

} // namespace text_file_checks
