#pragma once

#include "console/files/DosDrive.hpp"
#include "console/files/FileFaults.hpp"
#include "console/files/FileReplacement.hpp"
#include "console/files/FileSystem.hpp"
#include "console/files/TextRecords.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// A file as it was before text was appended to it in place: its length and its last record.
struct AppendOrigin {
    std::uint64_t length = 0;
    std::uint64_t lastRecordIndex = 0;
    Record lastRecord{};
};

// While appending, the record that holds the append point is written last of all, once every
// record after it is on the disk: until then the file's text up to its first end-of-file byte
// is the old text, and afterwards the old text and the whole new line.
struct HeldRecord {
    std::uint64_t index = 0;
    std::size_t appendPos = 0;
    // The old file had an end-of-file byte at the append point. When it had none, one is put
    // there before any later record is written, so that DOS reads no further meanwhile.
    bool endAtAppendPoint = false;
    bool endMarked = false;
    // Its bytes, once the text has run on past it.
    std::optional<Record> bytes;
};

// The one file open while saving.
struct OpenFile {
    // The record being filled, written to the file as record recordIndex.
    Record recordBuffer{};
    std::size_t bufferPos = 0;
    std::uint64_t recordIndex = 0;

    FileSystem::Handle handle = -1;
    std::string hostPath;
    // A new file, or one that replaces a file: written without its name until it is complete.
    std::optional<FileReplacement> replacement;
    // An append in place: the file's folder, and its name there; an append to a new file: its
    // DOS name.
    OpenFolder folder;
    std::string name;
    // The file's length on the disk, and the bytes it holds where record recordIndex goes (as
    // far as it reaches there): what a record write that fails half-way puts back.
    std::uint64_t lengthOnDisk = 0;
    Record recordOnDisk{};
    // The end-of-file byte is in recordBuffer; a second try at closing must not add another.
    bool endMarked = false;
    // Set while appending in place: what a failed append puts back, and the record written last.
    std::optional<AppendOrigin> appendOrigin;
    std::optional<HeldRecord> held;
    // Set while appending to a file that did not exist: the text added, to be appended to the
    // file another designer makes meanwhile instead.
    std::optional<std::string> appendedText;
};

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
    void restoreTail(std::uint64_t length, std::uint64_t offset, const Record &record);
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
