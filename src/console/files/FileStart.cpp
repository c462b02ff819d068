/*
 * Fills a string with the beginning of an open file, asking for the rest at the next offset until
 * the string is full or a read gives 0 bytes, then cuts it to what arrived; a failed read drops
 * it.
 */
#include "console/files/FileStart.hpp"

#include <cstdint>
#include <span>

namespace console {

HostResult<std::string> readStart(FileSystem &fileSystem, FileSystem::Handle handle,
                                  std::size_t readAtMost) {
    std::string bytes(readAtMost, '\0');
    std::size_t held = 0;
    while (held < bytes.size()) {
        const auto read = fileSystem.readAt(
            handle, held,
            std::span(reinterpret_cast<std::uint8_t *>(bytes.data()) + held, bytes.size() - held));
        if (!read.ok()) {
            return HostFailure{read.error()};
        }
        if (read.value() == 0) {
            break;
        }
        held += read.value();
    }
    bytes.resize(held);
    return bytes;
}

} // namespace console
