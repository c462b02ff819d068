#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace testing_support {

// A fresh directory, removed with all it holds when this ends (links are removed, never
// followed). Its name says what it is for and which process made it:
// prompt-designer-<purpose>-<process id>-XXXXXX.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(
        std::string_view purpose = "test",
        const std::filesystem::path &parent = std::filesystem::temp_directory_path()) {
        std::string pattern =
            (parent / (namePrefix(purpose) + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory in " + parent.string());
        }
        path_ = std::filesystem::canonical(pattern);
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory &) = delete;
    TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // A fresh directory, once the directories for the same purpose that ended processes left in
    // the parent are removed: one that crashed or was killed (a fuzzer that found something
    // aborts) removes nothing itself.
    static TemporaryDirectory afterLeftovers(std::string_view purpose,
                                             const std::filesystem::path &parent) {
        const std::string prefix = namePrefix(purpose);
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
        return TemporaryDirectory(purpose, parent);
    }

private:
    static std::string namePrefix(std::string_view purpose) {
        return "prompt-designer-" + std::string(purpose) + "-";
    }

    std::filesystem::path path_;
};

} // namespace testing_support
