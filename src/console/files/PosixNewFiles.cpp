#include "console/files/FileSystem.hpp"
#include "console/files/PosixCalls.hpp"

#include <cerrno>
#include <csignal>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

// The POSIX file system's new files: made without a name, then linked in or renamed over.
namespace console {

namespace {

constexpr int temporaryNameTries = 100;

// A name of its own for a new file, in the folder; the file is linked there or created there.
template <typename MakeEntry> HostResult<std::string> underTemporaryName(MakeEntry makeEntry) {
    std::random_device seed;
    std::mt19937 random(seed());
    HostError error = EEXIST;
    for (int attempt = 0; attempt < temporaryNameTries && error == EEXIST; ++attempt) {
        std::string name = temporaryNamePrefix + std::to_string(::getpid()) + "-" +
                           std::to_string(random() % 1000000000u);
        error = makeEntry(name);
        if (error == 0) {
            return name;
        }
    }
    return HostFailure{error};
}

// Links a file without a name into the folder; fails with EEXIST when the name is taken.
HostError linkUnnamed(int handle, FileSystem::Handle folder, const std::string &name) {
    const std::string self = "/proc/self/fd/" + std::to_string(handle);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    const HostError error = errno;
    // Without /proc the file can still be linked by its handle, where the process may.
    if (error == ENOENT && ::linkat(handle, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    return error == ENOENT ? errno : error;
}

} // namespace

// The file has no name until it is complete, so that no end of the program, a kill included,
// leaves a temporary file behind. A file system that cannot make such a file gets one under a
// temporary name.
HostResult<NewFile> PosixFileSystem::createNewFile(Handle folder) {
    const int descriptor = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, newFileMode);
    if (descriptor >= 0) {
        return NewFile{descriptor, {}};
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return lastError();
    }
    int handle = -1;
    auto named = underTemporaryName([&](const std::string &name) -> HostError {
        auto created = createFile(folder, name);
        handle = created.ok() ? created.value() : -1;
        return created.error();
    });
    if (!named.ok()) {
        return HostFailure{named.error()};
    }
    return NewFile{handle, std::move(named.value())};
}

HostStatus PosixFileSystem::linkNewFile(Handle folder, NewFile &file, const std::string &name) {
    if (file.temporaryName.empty()) {
        const HostError error = linkUnnamed(file.handle, folder, name);
        return error == 0 ? HostStatus{} : HostStatus{HostFailure{error}};
    }
    // A second link, then the temporary one goes: a name taken meanwhile is never replaced.
    if (::linkat(folder, file.temporaryName.c_str(), folder, name.c_str(), 0) != 0) {
        return lastError();
    }
    (void)::unlinkat(folder, file.temporaryName.c_str(), 0);
    file.temporaryName.clear();
    return {};
}

namespace {

// The process a temporary name was made by, from the digits after the prefix.
std::optional<pid_t> makerOf(const std::string &name) {
    const std::string_view prefix = temporaryNamePrefix;
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    pid_t pid = 0;
    std::size_t digits = prefix.size();
    for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9'; ++digits) {
        pid = pid * 10 + (name[digits] - '0');
    }
    if (digits == prefix.size() || digits == name.size() || name[digits] != '-') {
        return std::nullopt;
    }
    return pid;
}

// Removes what a designer killed between giving its new file a temporary name and renaming it
// over the old one left behind: a temporary name whose maker no longer runs.
void removeLeftTemporaryNames(FileSystem &fileSystem, FileSystem::Handle folder) {
    auto names = fileSystem.listFolder(folder);
    if (!names.ok()) {
        return;
    }
    for (const std::string &name : names.value()) {
        const std::optional<pid_t> maker = makerOf(name);
        if (maker && *maker != ::getpid() && ::kill(*maker, 0) != 0 && errno == ESRCH &&
            fileSystem.entryKind(folder, name) == EntryKind::regularFile) {
            (void)::unlinkat(folder, name.c_str(), 0);
        }
    }
}

} // namespace

// A file without a name cannot be linked over another: it is linked under a temporary name and
// renamed over at once, with nothing in between that could end the program but a kill (or the
// power gone). What such a kill leaves goes at the next replacement in the folder.
HostStatus PosixFileSystem::replaceWithNewFile(Handle folder, NewFile &file,
                                               const std::string &name) {
    removeLeftTemporaryNames(*this, folder);
    if (file.temporaryName.empty()) {
        auto named = underTemporaryName([&](const std::string &temporary) {
            return linkUnnamed(file.handle, folder, temporary);
        });
        if (!named.ok()) {
            return HostFailure{named.error()};
        }
        file.temporaryName = std::move(named.value());
    }
    if (::renameat(folder, file.temporaryName.c_str(), folder, name.c_str()) != 0) {
        return lastError();
    }
    file.temporaryName.clear();
    return {};
}

void PosixFileSystem::discardNewFile(Handle folder, const NewFile &file) {
    if (!file.temporaryName.empty()) {
        (void)::unlinkat(folder, file.temporaryName.c_str(), 0);
    }
}

} // namespace console
