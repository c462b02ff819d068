#pragma once

#include "console/files/FileSystem.hpp"

#include <cstddef>
#include <string>

namespace console {

// The open file's first bytes, at most readAtMost of them: fewer only where the file ends.
HostResult<std::string> readStart(FileSystem &fileSystem, FileSystem::Handle handle,
                                  std::size_t readAtMost);

} // namespace console
