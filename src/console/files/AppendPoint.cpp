/*
 * Finds where text is to be added to an existing file, from its length and last record, and
 * searches the start of a file for an end-of-file byte.
 */
#include "console/files/AppendPoint.hpp"

#include <algorithm>
#include <vector>

namespace console {

// The length must not be 0, as the unsigned subtraction would wrap. A file of exactly two records
// gives 1, not 2.
std::uint64_t lastRecordOf(std::uint64_t fileLength) {
    return (fileLength - 1) / recordSize;
}

AppendPoint appendPointOf(std::uint64_t fileLength, const Record &lastRecord) {
    if (fileLength == 0) {
        return {};
    }
    const std::uint64_t recordIndex = lastRecordOf(fileLength);
    const auto end = std::find(lastRecord.begin(), lastRecord.end(), endOfFileCode);
    // Without an end-of-file byte, a file that fills its last record gives recordSize, one past
    // the record's last byte.
    const std::size_t bufferPos =
        end != lastRecord.end() ? static_cast<std::size_t>(end - lastRecord.begin())
                                : static_cast<std::size_t>(fileLength - recordOffset(recordIndex));
    return {recordIndex, bufferPos};
}

HostResult<bool> endOfFileBefore(FileSystem &fileSystem, FileSystem::Handle handle,
                                 std::uint64_t length) {
    constexpr std::size_t pieceSize = 64 * 1024;
    std::vector<std::uint8_t> piece(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, pieceSize)));
    for (std::uint64_t offset = 0; offset < length;) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - offset, piece.size()));
        const auto read = fileSystem.readAt(handle, offset, std::span(piece).first(wanted));
        if (!read.ok()) {
            return HostFailure{read.error()};
        }
        const auto got = std::span(piece).first(read.value());
        // Only the bytes just read are searched: the rest of the buffer may still hold an earlier
        // piece.
        if (std::find(got.begin(), got.end(), endOfFileCode) != got.end()) {
            return true;
        }
        // The file ended before length; going on after a read of 0 bytes would loop forever.
        if (read.value() < wanted) {
            break;
        }
        offset += read.value();
    }
    return false;
}

} // namespace console
