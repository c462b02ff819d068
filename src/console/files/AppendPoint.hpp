#pragma once

#include "console/files/FileSystem.hpp"
#include "console/files/TextRecords.hpp"

#include <cstddef>
#include <cstdint>

namespace console {

// Where text appended to an existing file goes: into the record that holds the file's last
// byte, at the first end-of-file byte of that record (which the new text replaces), or right
// after the last byte when the record has none. An end-of-file byte in an earlier record is not
// looked for.
struct AppendPoint {
    std::uint64_t recordIndex = 0;
    std::size_t bufferPos = 0;

    bool operator==(const AppendPoint &) const = default;
};

// The record that holds the last byte of a file that is not empty.
std::uint64_t lastRecordOf(std::uint64_t fileLength);

// The append point of a file of that length whose last record holds lastRecord (00 beyond the
// file's end). An empty file is appended to from its first byte.
AppendPoint appendPointOf(std::uint64_t fileLength, const Record &lastRecord);

// Whether the file's first `length` bytes hold an end-of-file byte: DOS ends the file's text
// there, so that a line appended after it is never read. Reads a piece at a time.
HostResult<bool> endOfFileBefore(FileSystem &fileSystem, FileSystem::Handle handle,
                                 std::uint64_t length);

} // namespace console
