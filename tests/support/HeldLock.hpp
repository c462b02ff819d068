#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace testing_support {

// Another designer's lock on a file: held from here until this ends.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path &path)
        : descriptor_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        if (descriptor_ < 0 || ::flock(descriptor_, LOCK_EX) != 0) {
            throw std::runtime_error("cannot lock " + path.string());
        }
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    // Replaces the file's bytes while the lock is held, as the other designer's append does.
    void rewrite(std::string_view bytes) {
        if (::ftruncate(descriptor_, 0) != 0 || ::pwrite(descriptor_, bytes.data(), bytes.size(),
                                                         0) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("cannot rewrite the locked file");
        }
    }
    void release() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }

private:
    int descriptor_;
};

} // namespace testing_support
