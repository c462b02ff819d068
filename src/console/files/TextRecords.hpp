#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

// A text file is written in whole records of 128 bytes: record r occupies bytes 128 x r to
// 128 x r + 127 of the file. The text ends with one end-of-file byte; the rest of its record is
// filler.
inline constexpr std::size_t recordSize = 128;
inline constexpr std::uint8_t endOfFileByte = 0x1A;

using Record = std::array<std::uint8_t, recordSize>;

constexpr std::uint64_t recordOffset(std::uint64_t recordIndex) {
    return recordIndex * recordSize;
}

} // namespace console
