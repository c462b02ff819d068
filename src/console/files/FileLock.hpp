#pragma once

#include "console/files/FileFaults.hpp"
#include "console/files/FileSystem.hpp"

#include <functional>

namespace console {

// Whether a wait that follows a file renamed over has used up its time.
inline bool pastDeadline(LockDeadline deadline) {
    return std::chrono::steady_clock::now() >= deadline;
}

// Locks the open file as every designer does before it reads or replaces it, waiting until the
// deadline for another that holds it. While it waits, the break key and an ending signal still
// end the program at once: letGo gives back what was opened for the save first.
HostStatus lockAsDesigners(FileSystem &fileSystem, BreakCheck &breakCheck,
                           FileSystem::Handle handle, LockDeadline deadline,
                           const std::function<void()> &letGo);

} // namespace console
