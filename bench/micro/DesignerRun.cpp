/*
 * Builds the clock, console, drive and designer anew on each call, so one benchmark iteration
 * hands none of these objects to the next.
 */
#include "DesignerRun.hpp"

#include "builder/Designer.hpp"
#include "console/Console.hpp"
#include "console/files/FileSystem.hpp"
#include "console/files/TextFiles.hpp"

#include <filesystem>

namespace bench {

void runDesigner(console::Terminal &terminal) {
    console::SystemClock clock;
    console::Console console(terminal, clock);
    console::PosixFileSystem fileSystem;
    auto drive =
        console::DosDrive::open(fileSystem, std::filesystem::temp_directory_path().string());
    if (!drive.ok()) {
        return;
    }
    console::TextFiles files(console, console, drive.value());
    builder::Designer designer(console, files);
    // Only ProgramExit stops here; a PasteTaken thrown by PastingTerminal's waitForInput passes on
    // to runProgram.
    try {
        designer.run();
    } catch (const console::ProgramExit &) {
    }
}

} // namespace bench
