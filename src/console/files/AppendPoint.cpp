#include "console/files/AppendPoint.hpp"

#include <algorithm>

namespace console {

std::uint64_t lastRecordOf(std::uint64_t fileLength) {
    return (fileLength - 1) / recordSize;
}

AppendPoint appendPointOf(std::uint64_t fileLength, const Record &lastRecord) {
    if (fileLength == 0) {
        return {};
    }
    const std::uint64_t recordIndex = lastRecordOf(fileLength);
    const auto end = std::find(lastRecord.begin(), lastRecord.end(), endOfFileCode);
    const std::size_t bufferPos =
        end != lastRecord.end() ? static_cast<std::size_t>(end - lastRecord.begin())
                                : static_cast<std::size_t>(fileLength - recordOffset(recordIndex));
    return {recordIndex, bufferPos};
}

} // namespace console
