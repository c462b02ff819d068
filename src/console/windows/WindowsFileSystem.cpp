#include "console/windows/WindowsFileSystem.hpp"

#include "console/windows/WindowsText.hpp"

#include <aclapi.h>

#include <algorithm>
#include <random>
#include <thread>

namespace console {

namespace {

// A temporary name starts with a dot and holds lower-case letters: no DOS name is spelt so.
constexpr std::string_view temporaryNamePrefix = ".prompt-designer-";
constexpr int temporaryNameTries = 100;
constexpr std::chrono::milliseconds lockPollInterval{20};
// The lock is taken on one byte far beyond any end of the file: designers exclude each other,
// while DOSBox-X and other readers still read and write the file's bytes.
constexpr std::uint64_t lockOffset = 0x7FFFFFFF'FFFFFFFF;
// The prefix that takes a path as it stands: no device names, no trailing dots dropped.
constexpr std::wstring_view verbatimPrefix = L"\\\\?\\";
constexpr std::wstring_view verbatimUncPrefix = L"\\\\?\\UNC\\";
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// FileRenameInfoEx (Windows 10 1709 and later), which the headers give only to builds for
// exactly those versions.
constexpr auto renameWithFlags = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The errno value that stands for a Windows error, as the rest of the program reads them.
HostError hostErrorOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENXIO;
    case ERROR_LOCK_VIOLATION:
        return fileLockedElsewhere;
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_CANT_ACCESS_FILE:
        return ELOOP;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return EIO;
    }
}

HostFailure lastError() {
    return HostFailure{hostErrorOf(GetLastError())};
}

HostStatus statusOf(BOOL succeeded) {
    if (!succeeded) {
        return lastError();
    }
    return {};
}

// One name of a folder: no separator, no stream, no wildcard, not "." or "..".
bool isOneName(const std::string &name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

std::optional<BY_HANDLE_FILE_INFORMATION> informationOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) {
        return std::nullopt;
    }
    return information;
}

// Whether two entries of one folder are the same file. The folder is on one volume (no mount
// point below the drive is followed), so the file's index tells; the volume's serial number is
// left out, which Wine gives as 0 for a file renamed while open.
bool sameFile(const BY_HANDLE_FILE_INFORMATION &one, const BY_HANDLE_FILE_INFORMATION &other) {
    return one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

bool isReparsePoint(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isDirectory(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The path Windows holds the open entry under, every link resolved: \\?\C:\... or \\?\UNC\...
std::wstring finalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

// The path as the user knows it: without the verbatim prefix.
std::wstring shownPath(const std::wstring &path) {
    if (path.starts_with(verbatimUncPrefix)) {
        return L"\\\\" + path.substr(verbatimUncPrefix.size());
    }
    if (path.starts_with(verbatimPrefix)) {
        return path.substr(verbatimPrefix.size());
    }
    return path;
}

HANDLE openFolderAt(const std::wstring &path, DWORD flags) {
    // Without FILE_SHARE_DELETE: while it is open, neither it nor a folder above it can be
    // renamed or removed.
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// Where in the file a read or write goes: a synchronous handle takes the offset from there.
OVERLAPPED placeAt(std::uint64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

// A read or write takes at most a MiB at a time, which a DWORD always counts.
DWORD chunkOf(std::size_t left) {
    constexpr std::size_t largestChunk = 1u << 20;
    return static_cast<DWORD>(std::min(left, largestChunk));
}

// A file whose disposition says deleted goes when its last handle closes, however the program
// ends; the disposition can be taken back.
bool setDeletedOnClose(HANDLE handle, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

} // namespace

FileSystem::Handle WindowsFileSystem::keep(HANDLE handle, std::wstring path) {
    const Handle number = nextHandle_++;
    open_.emplace(number, OpenEntry{handle, std::move(path)});
    return number;
}

const WindowsFileSystem::OpenEntry *WindowsFileSystem::find(Handle handle) const {
    const auto found = open_.find(handle);
    return found != open_.end() ? &found->second : nullptr;
}

HANDLE WindowsFileSystem::handleOf(Handle handle) const {
    const OpenEntry *entry = find(handle);
    return entry != nullptr ? entry->handle : INVALID_HANDLE_VALUE;
}

std::wstring WindowsFileSystem::pathIn(Handle folder, const std::string &name) const {
    const OpenEntry *entry = find(folder);
    const std::wstring wideName = wideText(name);
    if (entry == nullptr || entry->path.empty() || !isOneName(name) || wideName.empty()) {
        return {};
    }
    return entry->path + L"\\" + wideName;
}

// The root given by the user: links in its path are the user's own and are followed.
HostResult<FileSystem::Handle> WindowsFileSystem::openDrive(const std::string &root) {
    const std::wstring wideRoot = wideText(root);
    if (wideRoot.empty()) {
        return HostFailure{ENOENT};
    }
    const HANDLE handle = openFolderAt(wideRoot, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    const auto information = informationOf(handle);
    std::wstring path = finalPathOf(handle);
    if (!information || !isDirectory(information->dwFileAttributes) || path.empty()) {
        CloseHandle(handle);
        return HostFailure{information && path.size() > 0 ? ENOTDIR : EIO};
    }
    return keep(handle, std::move(path));
}

HostResult<std::string> WindowsFileSystem::canonicalPath(const std::string &path) {
    const std::wstring widePath = wideText(path);
    if (widePath.empty()) {
        return HostFailure{ENOENT};
    }
    const HANDLE handle = CreateFileW(widePath.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    const std::wstring resolved = finalPathOf(handle);
    CloseHandle(handle);
    if (resolved.empty()) {
        return HostFailure{EIO};
    }
    return utf8Text(shownPath(resolved));
}

HostResult<std::string> WindowsFileSystem::folderPath(Handle folder) {
    const OpenEntry *entry = find(folder);
    if (entry == nullptr) {
        return HostFailure{EBADF};
    }
    const std::wstring path = finalPathOf(entry->handle);
    if (path.empty()) {
        return lastError();
    }
    return utf8Text(shownPath(path));
}

HostResult<FileSystem::Handle> WindowsFileSystem::openFolder(Handle folder,
                                                             const std::string &name) {
    // "." is the folder itself, opened once more.
    if (name == ".") {
        const OpenEntry *entry = find(folder);
        HANDLE again = INVALID_HANDLE_VALUE;
        if (entry == nullptr ||
            !DuplicateHandle(GetCurrentProcess(), entry->handle, GetCurrentProcess(), &again, 0,
                             FALSE, DUPLICATE_SAME_ACCESS)) {
            return entry == nullptr ? HostResult<Handle>(HostFailure{EBADF})
                                    : HostResult<Handle>(lastError());
        }
        return keep(again, entry->path);
    }
    std::wstring path = pathIn(folder, name);
    if (path.empty()) {
        return HostFailure{ENOENT};
    }
    const HANDLE handle = openFolderAt(path, FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    const auto information = informationOf(handle);
    HostError error = 0;
    if (!information) {
        error = EIO;
    } else if (isReparsePoint(information->dwFileAttributes)) {
        error = ELOOP;
    } else if (!isDirectory(information->dwFileAttributes)) {
        error = ENOTDIR;
    }
    if (error != 0) {
        CloseHandle(handle);
        return HostFailure{error};
    }
    return keep(handle, std::move(path));
}

HostResult<std::vector<std::string>> WindowsFileSystem::listFolder(Handle folder) {
    const OpenEntry *entry = find(folder);
    if (entry == nullptr) {
        return HostFailure{EBADF};
    }
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = entry->path + L"\\*";
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND
                   ? HostResult(std::vector<std::string>{})
                   : HostResult<std::vector<std::string>>(lastError());
    }
    std::vector<std::string> names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        // A name that is no valid UTF-16 has no DOS name either.
        if (std::string text = utf8Text(name); !text.empty()) {
            names.push_back(std::move(text));
        }
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        return HostFailure{hostErrorOf(error)};
    }
    return names;
}

EntryKind WindowsFileSystem::entryKind(Handle folder, const std::string &name) {
    const std::wstring path = pathIn(folder, name);
    if (path.empty()) {
        return isOneName(name) ? EntryKind::missing : EntryKind::other;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return EntryKind::missing;
    }
    if (isReparsePoint(data.dwFileAttributes)) {
        return EntryKind::symbolicLink;
    }
    if (isDirectory(data.dwFileAttributes)) {
        return EntryKind::directory;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return EntryKind::other;
    }
    return EntryKind::regularFile;
}

// A reparse point is never followed, and only a regular file on a disk is kept open: it is
// checked once open, so that nothing put in its place on the way is written to.
HostResult<FileSystem::Handle> WindowsFileSystem::openEntry(Handle folder, const std::string &name,
                                                            DWORD access, DWORD disposition) {
    std::wstring path = pathIn(folder, name);
    if (path.empty()) {
        return HostFailure{find(folder) == nullptr ? EBADF : ENOENT};
    }
    const HANDLE handle =
        CreateFileW(path.c_str(), access, shareAll, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const HostError error = hostErrorOf(GetLastError());
        const EntryKind kind = entryKind(folder, name);
        if (kind == EntryKind::directory && error != EEXIST) {
            return HostFailure{EISDIR};
        }
        const bool special = kind == EntryKind::symbolicLink || kind == EntryKind::other;
        return HostFailure{special && error != EEXIST ? notARegularFile : error};
    }
    const auto information = informationOf(handle);
    if (GetFileType(handle) != FILE_TYPE_DISK || !information ||
        isReparsePoint(information->dwFileAttributes) ||
        isDirectory(information->dwFileAttributes)) {
        CloseHandle(handle);
        return HostFailure{notARegularFile};
    }
    return keep(handle, {});
}

HostResult<FileSystem::Handle> WindowsFileSystem::createFile(Handle folder,
                                                             const std::string &name) {
    return openEntry(folder, name, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
}

HostResult<NewFile> WindowsFileSystem::createNewFile(Handle folder) {
    std::random_device seed;
    std::mt19937 random(seed());
    HostError error = EEXIST;
    for (int attempt = 0; attempt < temporaryNameTries && error == EEXIST; ++attempt) {
        const std::string name = std::string(temporaryNamePrefix) +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(random() % 1000000000u);
        // DELETE to rename it, WRITE_DAC to give it the old file's permissions.
        auto created =
            openEntry(folder, name, GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, CREATE_NEW);
        if (created.ok()) {
            NewFile file{created.value(), name};
            if (!setDeletedOnClose(handleOf(file.handle), true)) {
                const HostFailure failure = lastError();
                discardNewFile(folder, file);
                (void)close(file.handle);
                return failure;
            }
            return file;
        }
        error = created.error();
    }
    return HostFailure{error};
}

HostStatus WindowsFileSystem::linkNewFile(Handle folder, NewFile &file, const std::string &name) {
    return nameNewFile(folder, file, name, false);
}

HostStatus WindowsFileSystem::replaceWithNewFile(Handle folder, NewFile &file,
                                                 const std::string &name) {
    return nameNewFile(folder, file, name, true);
}

// The name is given in one step through the file's own handle. A replacement has the POSIX
// semantics of a rename: whatever had the name is gone at once, also while the program still
// holds it open (as it holds the file it replaces, locked, until the new one has its name). A
// reparse point under the name is the entry itself, never followed. Until the rename succeeds
// the file stays one that goes with its last handle.
HostStatus WindowsFileSystem::nameNewFile(Handle folder, NewFile &file, const std::string &name,
                                          bool replace) {
    const std::wstring path = pathIn(folder, name);
    const HANDLE handle = handleOf(file.handle);
    if (path.empty() || file.temporaryName.empty()) {
        return HostFailure{ENOENT};
    }
    if (!setDeletedOnClose(handle, false)) {
        return lastError();
    }
    std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + path.size() * sizeof(wchar_t));
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(path.size() * sizeof(wchar_t));
    std::copy(path.begin(), path.end(), rename->FileName);
    const auto size = static_cast<DWORD>(buffer.size());
    BOOL renamed = FALSE;
    if (replace) {
        rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
        renamed = SetFileInformationByHandle(handle, renameWithFlags, rename, size);
        if (!renamed && GetLastError() == ERROR_INVALID_PARAMETER) {
            // No POSIX semantics here (Wine; Windows before 1709): Windows refuses to rename
            // over a file that is open, so the program lets go of the one it holds first.
            letGoOfOpenFile(path);
            rename->Flags = 0;
            rename->ReplaceIfExists = TRUE;
            renamed = SetFileInformationByHandle(handle, FileRenameInfo, rename, size);
        }
    } else {
        rename->Flags = 0;
        rename->ReplaceIfExists = FALSE;
        renamed = SetFileInformationByHandle(handle, FileRenameInfo, rename, size);
    }
    if (!renamed) {
        const HostFailure failure = lastError();
        (void)setDeletedOnClose(handle, true);
        return failure;
    }
    file.temporaryName.clear();
    return {};
}

void WindowsFileSystem::discardNewFile(Handle folder, const NewFile &file) {
    if (file.temporaryName.empty()) {
        return;
    }
    if (const std::wstring path = pathIn(folder, file.temporaryName); !path.empty()) {
        (void)DeleteFileW(path.c_str());
    }
}

HostResult<FileSystem::Handle> WindowsFileSystem::openFile(Handle folder, const std::string &name) {
    return openEntry(folder, name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
}

HostResult<FileSystem::Handle> WindowsFileSystem::openForReading(Handle folder,
                                                                 const std::string &name) {
    return openEntry(folder, name, GENERIC_READ, OPEN_EXISTING);
}

void WindowsFileSystem::letGoOfOpenFile(const std::wstring &path) {
    const HANDLE named = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return;
    }
    const auto namedInformation = informationOf(named);
    CloseHandle(named);
    if (!namedInformation) {
        return;
    }
    for (auto &[number, entry] : open_) {
        if (!entry.path.empty() || entry.handle == INVALID_HANDLE_VALUE) {
            continue;
        }
        const auto information = informationOf(entry.handle);
        if (information && sameFile(*information, *namedInformation)) {
            CloseHandle(entry.handle);
            entry.handle = INVALID_HANDLE_VALUE;
        }
    }
}

// The attributes a user sets (read-only, hidden, system, archive) and the access control list
// the old file has of its own; fails when the list cannot be given.
HostStatus WindowsFileSystem::copyPermissions(Handle from, Handle to) {
    const HANDLE source = handleOf(from);
    const HANDLE target = handleOf(to);
    FILE_BASIC_INFO fromInformation{};
    FILE_BASIC_INFO toInformation{};
    if (!GetFileInformationByHandleEx(source, FileBasicInfo, &fromInformation,
                                      sizeof fromInformation) ||
        !GetFileInformationByHandleEx(target, FileBasicInfo, &toInformation,
                                      sizeof toInformation)) {
        return lastError();
    }
    PACL accessList = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD got = GetSecurityInfo(source, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, &accessList, nullptr, &descriptor);
    if (got != ERROR_SUCCESS) {
        return HostFailure{hostErrorOf(got)};
    }
    const DWORD set = SetSecurityInfo(target, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, accessList, nullptr);
    LocalFree(descriptor);
    if (set != ERROR_SUCCESS) {
        return HostFailure{hostErrorOf(set)};
    }
    constexpr DWORD userAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD attributes = (fromInformation.FileAttributes & userAttributes) |
                             (toInformation.FileAttributes & ~userAttributes);
    FILE_BASIC_INFO changed{};
    changed.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return statusOf(SetFileInformationByHandle(target, FileBasicInfo, &changed, sizeof changed));
}

LockDeadline WindowsFileSystem::lockDeadlineFromNow() {
    return std::chrono::steady_clock::now() + lockWait_;
}

HostStatus WindowsFileSystem::lockFile(Handle handle, LockDeadline deadline,
                                       const std::function<void()> &whileWaiting) {
    const HANDLE file = handleOf(handle);
    for (;;) {
        OVERLAPPED place = placeAt(lockOffset);
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &place)) {
            return {};
        }
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
            return HostFailure{hostErrorOf(error)};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return HostFailure{fileLockedElsewhere};
        }
        std::this_thread::sleep_for(lockPollInterval);
        if (whileWaiting) {
            whileWaiting();
        }
    }
}

bool WindowsFileSystem::stillNamed(Handle folder, const std::string &name, Handle handle) {
    const std::wstring path = pathIn(folder, name);
    if (path.empty()) {
        return false;
    }
    const HANDLE named =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    const auto namedInformation = informationOf(named);
    CloseHandle(named);
    const auto openInformation = informationOf(handleOf(handle));
    return namedInformation && openInformation && sameFile(*namedInformation, *openInformation);
}

HostResult<std::uint64_t> WindowsFileSystem::fileLength(Handle handle) {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handleOf(handle), &length)) {
        return lastError();
    }
    return static_cast<std::uint64_t>(length.QuadPart);
}

HostResult<std::size_t> WindowsFileSystem::readAt(Handle handle, std::uint64_t offset,
                                                  std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED place = placeAt(offset + done);
        DWORD read = 0;
        if (!ReadFile(handleOf(handle), bytes.data() + done, chunkOf(bytes.size() - done), &read,
                      &place)) {
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            return lastError();
        }
        if (read == 0) {
            break;
        }
        done += read;
    }
    return done;
}

HostStatus WindowsFileSystem::writeAt(Handle handle, std::uint64_t offset,
                                      std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED place = placeAt(offset + done);
        DWORD written = 0;
        if (!WriteFile(handleOf(handle), bytes.data() + done, chunkOf(bytes.size() - done),
                       &written, &place)) {
            return lastError();
        }
        if (written == 0) {
            return HostFailure{EIO};
        }
        done += written;
    }
    return {};
}

HostStatus WindowsFileSystem::truncate(Handle handle, std::uint64_t length) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    return statusOf(
        SetFileInformationByHandle(handleOf(handle), FileEndOfFileInfo, &end, sizeof end));
}

HostStatus WindowsFileSystem::sync(Handle handle) {
    return statusOf(FlushFileBuffers(handleOf(handle)));
}

HostStatus WindowsFileSystem::close(Handle handle) {
    const auto found = open_.find(handle);
    if (found == open_.end()) {
        return HostFailure{EBADF};
    }
    const HANDLE closing = found->second.handle;
    open_.erase(found);
    // A file let go of for a rename over it is closed already.
    return closing == INVALID_HANDLE_VALUE ? HostStatus{} : statusOf(CloseHandle(closing));
}

} // namespace console
