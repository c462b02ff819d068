#pragma once

#include "console/base/AsciiCodes.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

// A text file is written in whole records of 128 bytes: record r occupies bytes 128 x r to
// 128 x r + 127 of the file. The text ends with one end-of-file byte (endOfFileCode); the rest of
// its record is zero filler.
inline constexpr std::size_t recordSize = 128;

using Record = std::array<std::uint8_t, recordSize>;

// Every byte after the end-of-file byte up to the end of its record is 00. Some DOS shells read
// a batch file on past its 1A, so old bytes there would run again as commands.
inline void fillWithZerosFrom(Record &record, std::size_t position) {
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(position), record.end(), 0);
}

constexpr std::uint64_t recordOffset(std::uint64_t recordIndex) {
    return recordIndex * recordSize;
}

} // namespace console
