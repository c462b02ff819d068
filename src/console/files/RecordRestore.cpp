#include "console/files/RecordRestore.hpp"

#include <algorithm>
#include <span>

namespace console {

void restoreTail(FileSystem &fileSystem, FileSystem::Handle handle, std::uint64_t length,
                 std::uint64_t offset, const Record &record) {
    (void)fileSystem.truncate(handle, length);
    if (length > offset) {
        const auto held =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - offset, recordSize));
        (void)fileSystem.writeAt(handle, offset, std::span<const std::uint8_t>(record).first(held));
    }
}

} // namespace console
