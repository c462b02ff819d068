/*
 * Runs the break check while waiting for a file lock; a ProgramExit passes on after letGo, while a
 * failed lock is returned without calling it.
 */
#include "console/files/FileLock.hpp"

#include "console/base/ProgramExit.hpp"

namespace console {

HostStatus lockAsDesigners(FileSystem &fileSystem, BreakCheck &breakCheck,
                           FileSystem::Handle handle, LockDeadline deadline,
                           const std::function<void()> &letGo) {
    try {
        return fileSystem.lockFile(handle, deadline, [&breakCheck] { breakCheck.endIfAsked(); });
    } catch (const ProgramExit &) {
        letGo();
        throw;
    }
}

} // namespace console
