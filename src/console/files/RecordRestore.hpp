#pragma once

#include "console/files/FileSystem.hpp"
#include "console/files/TextRecords.hpp"

#include <cstdint>

namespace console {

// Gives an open file back the length it had and the bytes that a record held at offset below
// that length: what undoes a record write that failed half-way, or a whole append. A failure
// here leaves nothing better to do: a fault is being reported already.
void restoreTail(FileSystem &fileSystem, FileSystem::Handle handle, std::uint64_t length,
                 std::uint64_t offset, const Record &record);

} // namespace console
