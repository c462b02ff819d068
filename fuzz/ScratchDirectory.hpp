#pragma once

#include "FuzzInput.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace fuzzing {

// A fresh directory for one fuzzer process, removed when the process ends. A process that
// crashed or was killed leaves its directory behind; the next one removes it. The process id in
// the name tells whose a directory is.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::filesystem::path &parent) {
        removeLeftovers(parent);
        std::string pattern =
            (parent / (std::string(prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            fail("cannot make a scratch directory in " + parent.string());
        }
        path_ = std::filesystem::canonical(pattern);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    const std::filesystem::path &path() const { return path_; }

private:
    static constexpr std::string_view prefix = "prompt-designer-fuzz-";

    static void removeLeftovers(const std::filesystem::path &parent) {
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator(parent, error)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(prefix)) {
                continue;
            }
            const std::string owner =
                name.substr(prefix.size(), name.find('-', prefix.size()) - prefix.size());
            if (!owner.empty() && owner.find_first_not_of("0123456789") == std::string::npos &&
                !std::filesystem::exists("/proc/" + owner)) {
                std::error_code ignored;
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
    }

    std::filesystem::path path_;
};

} // namespace fuzzing
