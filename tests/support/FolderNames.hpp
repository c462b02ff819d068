/*
 * Lists one level of a folder, files and subfolders alike, as bare names, sorted because directory
 * iteration gives its entries in no set order.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The names a folder holds, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testing_support
