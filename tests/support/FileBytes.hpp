#pragma once

#include "Bytes.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace testing_support {

// Every byte of the file, as it is on the disk; empty when there is no such file.
inline std::string fileBytes(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes exactly these bytes to the file, making the directories on its way.
inline void writeFile(const std::filesystem::path &path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The file's bytes as a vector of bytes.
inline Bytes bytesOfFile(const std::filesystem::path &path) {
    return bytesOf(fileBytes(path));
}

inline void writeFile(const std::filesystem::path &path, const Bytes &bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

// A new file holding one PROMPT line as the designer saves it: the line, the end-of-file byte
// and zero filler to a whole number of 128-byte records.
inline std::string savedPrompt(const std::string &line) {
    constexpr std::size_t recordSize = 128;
    std::string bytes = line + '\x1a';
    bytes.resize((bytes.size() + recordSize - 1) / recordSize * recordSize, '\0');
    return bytes;
}

} // namespace testing_support
