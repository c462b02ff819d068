#include "dosprompt/HostEntry.hpp"

#include "console/files/DosNames.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <variant>
#include <vector>

namespace dosprompt {

namespace fs = std::filesystem;

namespace {

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char character) {
        return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                    : character;
    });
    return text;
}

std::optional<std::string> kindOf(const fs::file_status &status) {
    switch (status.type()) {
    case fs::file_type::directory:
        return "a directory";
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    case fs::file_type::socket:
        return "a socket";
    default:
        return std::nullopt;
    }
}

// The entry of the directory a DOS name's part stands for, as the drive finds it.
std::optional<fs::path> entryFor(const fs::path &directory, const std::string &part) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(directory, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    auto match = std::find(names.begin(), names.end(), part);
    if (match == names.end()) {
        match = std::find_if(names.begin(), names.end(),
                             [&](const std::string &name) { return upperCase(name) == part; });
    }
    if (match == names.end()) {
        return std::nullopt;
    }
    return directory / *match;
}

bool isInside(const fs::path &root, const fs::path &path) {
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

} // namespace

std::optional<std::string> hostEntryKind(const std::string &path) {
    std::error_code error;
    const fs::file_status link = fs::symlink_status(path, error);
    if (error) {
        return std::nullopt;
    }
    const fs::file_status status = fs::status(path, error);
    if (fs::is_symlink(link) && !fs::exists(status)) {
        return "a link that leads nowhere";
    }
    return kindOf(status);
}

std::optional<std::string> refusedEntry(const std::string &driveRoot, std::string_view dosName) {
    const auto parsed = console::parseDosName(dosName);
    const auto *parts = std::get_if<console::DosPath>(&parsed);
    std::error_code error;
    const fs::path root = fs::canonical(driveRoot, error);
    if (parts == nullptr || error) {
        return std::nullopt;
    }
    fs::path directory = root;
    for (auto part = parts->begin(); part != parts->end(); ++part) {
        const auto entry = entryFor(directory, *part);
        if (!entry) {
            return std::nullopt;
        }
        const bool last = part + 1 == parts->end();
        const fs::path target = fs::canonical(*entry, error);
        if (error) {
            return last ? std::optional<std::string>("is a link that leads nowhere") : std::nullopt;
        }
        if (!isInside(root, target)) {
            return last ? "is a link that leads outside drive C:"
                        : "leads outside drive C: through a link";
        }
        // The drive follows no link, not even one that stays inside it.
        if (fs::is_symlink(fs::symlink_status(*entry, error))) {
            return last ? "is a link, and links on drive C: are not followed"
                        : "leads through a link, and links on drive C: are not followed";
        }
        if (last) {
            const auto kind = kindOf(fs::status(target, error));
            return kind ? std::optional<std::string>("is " + *kind + ", not a file") : std::nullopt;
        }
        if (!fs::is_directory(target, error)) {
            return std::nullopt;
        }
        directory = target;
    }
    return std::nullopt;
}

} // namespace dosprompt
