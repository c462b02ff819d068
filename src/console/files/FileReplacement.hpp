#pragma once

#include "console/base/ErrorReport.hpp"
#include "console/files/DosDrive.hpp"
#include "console/files/FileFaults.hpp"
#include "console/files/FileSystem.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace console {

// Which step of putting a new file in place failed, and the host's error.
struct ReplacementFault {
    enum class Step {
        // The old file could not be opened (so it may not be written), or the new one created.
        create,
        // Another designer kept the old file locked.
        lock,
        // The new file's bytes could not be written or flushed to the disk.
        write,
        // The new file could not take the old one's permissions, access control list or
        // extended attributes: the old file is kept rather than lose them.
        attributes,
        // The new file could not take its name.
        name,
    };
    Step step;
    HostError error;
};

// The report a failed step gives.
ErrorCode replacementFaultCode(const ReplacementFault &fault);

// A whole new file put in place under its name in one step, so that at every moment the name
// holds the old file (or nothing) or the whole new file, and no end of the program leaves a
// temporary file behind: the new file is written beside the old one without a name, flushed to
// the disk, then linked in under a name that is free, or renamed over the old file. The old
// file is held locked, as an append locks it, from before the new file is made until the new
// one has its name, and the new one takes its permissions, access control list and extended
// attributes (and owner and group where the program may give them). A name that another
// designer takes meanwhile is replaced as any existing file is.
class FileReplacement {
public:
    FileReplacement(FileSystem &fileSystem, BreakCheck &breakCheck, HostFile where)
        : fileSystem_(&fileSystem), breakCheck_(&breakCheck), where_(std::move(where)) {}
    FileReplacement(FileReplacement &&other) noexcept;
    FileReplacement &operator=(FileReplacement &&) = delete;
    FileReplacement(const FileReplacement &) = delete;
    ~FileReplacement() { abandon(); }

    // Locks the old file, if there is one, and makes the new file, whose bytes then go to
    // handle().
    std::optional<ReplacementFault> begin();
    FileSystem::Handle handle() const { return newFile_.handle; }
    // The old file, open and locked, from begin until the new file has its name.
    std::optional<FileSystem::Handle> oldFile() const { return old_; }
    const HostFile &where() const { return where_; }
    // Flushes the new file and gives it the name; a name taken meanwhile is replaced, unless
    // replaceTaken is false (the fault is then the name's, with EEXIST). The new file stays
    // open, and no longer goes with abandon.
    std::optional<ReplacementFault> install(bool replaceTaken = true);
    // Gives up the new file (it never had the name) and lets go of the old one.
    void abandon();

private:
    std::optional<ReplacementFault> lockOld(FileSystem::Handle old);
    void closeOld();

    FileSystem *fileSystem_;
    BreakCheck *breakCheck_;
    HostFile where_;
    NewFile newFile_;
    std::optional<FileSystem::Handle> old_;
    bool installed_ = false;
};

// Puts a whole file of these bytes in place under the name, as FileReplacement does.
std::optional<ReplacementFault> replaceWholeFile(FileSystem &fileSystem, BreakCheck &breakCheck,
                                                 HostFile where,
                                                 std::span<const std::uint8_t> bytes);

} // namespace console
