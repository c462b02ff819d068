#pragma once

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace testing_support {

// A FIFO with a reader: what reaches the FIFO can be read back, and nothing blocks.
class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path &path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~FifoReader() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    bool receivedNothing() const {
        char byte = 0;
        const ssize_t got = ::read(descriptor_, &byte, 1);
        // End of file when no writer is left, nothing to read yet while one is.
        return got == 0 || (got < 0 && errno == EAGAIN);
    }

private:
    int descriptor_;
};

} // namespace testing_support
