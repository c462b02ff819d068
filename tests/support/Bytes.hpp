#pragma once

#include "console/files/TextFiles.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The bytes as a file of whole records holds them: zeros fill the last record.
inline Bytes inWholeRecords(Bytes bytes) {
    const std::size_t records = (bytes.size() + console::recordSize - 1) / console::recordSize;
    bytes.resize(records * console::recordSize, 0);
    return bytes;
}

} // namespace testing_support
