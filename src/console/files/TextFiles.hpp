#pragma once

#include "console/files/DosDrive.hpp"
#include "console/files/FileFaults.hpp"
#include "console/files/FileSystem.hpp"
#include "console/files/OpenFile.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// DOS text files written in whole 128-byte records: CR LF line ends, one end-of-file byte 1A
// at closing, zero filler after it. Every failure ends the program through the fault sink; a
// wait for another designer asks the break check now and then.
class TextFiles {
public:
    TextFiles(FaultSink &faults, BreakCheck &breakCheck, const DosDrive &drive);
    ~TextFiles();
    TextFiles(const TextFiles &) = delete;
    TextFiles &operator=(const TextFiles &) = delete;

    // Creates the named file, replacing any file of that name: the new file is written beside
    // it without a name and takes the name only once complete, so that a link to the old file
    // keeps the old file, and a save that fails leaves it whole (or no file at all).
    void openOutput(std::string_view name);
    // Opens the named file so that what is written next follows its text (from its first 1A
    // in the last record, or right after its last byte); a missing file is made as a new one.
    // The file is locked until it is closed: another designer appending waits for it. A file
    // whose text ends at a 1A before that point is refused, untouched: DOS would never read
    // the appended line.
    void openAppend(std::string_view name);
    // Adds the text's bytes and, if asked, a line end.
    void writeText(std::string_view text, bool lineEnd);
    // Ends the open file with 1A, writes its last record, flushes it to the disk and closes
    // it. Does nothing when no file is open.
    void closeAll();
    // What the program's end does with the files: the one still open is closed as closeAll
    // closes it, and what cannot be finished is undone. Does nothing when no file is open.
    void closeOrUndo() { closeAll(); }

    // Where on the host the last file closed without a fault went; none before that.
    const std::optional<std::string> &savedHostPath() const { return savedHostPath_; }

private:
    HostFile hostFileOf(std::string_view name, CodeLocation location);
    // A new file, or the replacement of an existing one.
    void openReplacement(HostFile file, CodeLocation location, bool appending);
    // Reads the locked file's append point.
    void startAppend(HostFile file, FileSystem::Handle handle);
    void opened(OpenFile file, std::string hostPath);
    void addByte(std::uint8_t byte, CodeLocation location);
    void recordFilled(CodeLocation location);
    void writeRecord(CodeLocation location);
    void writeHeldRecord(CodeLocation location);
    void markEndAtAppendPoint(CodeLocation location);
    void flush(CodeLocation location);
    // Gives the new file its name; true when another designer made the file meanwhile and the
    // text is to be appended to that one instead.
    bool install();
    void putBack(std::uint64_t offset);
    void undoAppend();
    void release();
    [[noreturn]] void fail(ErrorCode code, CodeLocation location);
    [[noreturn]] void report(ErrorCode code, CodeLocation location);

    FaultSink &faults_;
    BreakCheck &breakCheck_;
    FileSystem &fileSystem_;
    const DosDrive &drive_;
    std::optional<OpenFile> file_;
    // A disk fault has been reported with the file left open for the ending to close.
    bool faultReported_ = false;
    std::optional<std::string> savedHostPath_;
};

} // namespace console
