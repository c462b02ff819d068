#pragma once

#include "console/base/ProgramExit.hpp"
#include "console/files/DosNames.hpp"
#include "console/files/FileFaults.hpp"
#include "console/files/FileSystem.hpp"
#include "console/files/TextRecords.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// A file as it was before text was appended to it: whether it existed, its length and its last
// record.
struct AppendOrigin {
    bool existed = true;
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
    // The folder that holds the file, and the file's name there.
    OpenFolder folder;
    std::string name;
    // Set while replacing a file: the new file's own name until it is renamed over the old.
    std::optional<std::string> temporaryName;
    // While replacing: the old file, held locked until the new one has its name, so that an
    // append waits for the replacement instead of writing into the old file.
    std::optional<FileSystem::Handle> replacedFile;
    // The file's length on the disk, and the bytes it holds where record recordIndex goes (as
    // far as it reaches there): what a record write that fails half-way puts back.
    std::uint64_t lengthOnDisk = 0;
    Record recordOnDisk{};
    // The end-of-file byte is in recordBuffer; a second try at closing must not add another.
    bool endMarked = false;
    // Set while appending: what a failed append puts back, and the record written last.
    std::optional<AppendOrigin> appendOrigin;
    std::optional<HeldRecord> held;
};

// DOS text files written in whole 128-byte records: CR LF line ends, one end-of-file byte 1A
// at closing, zero filler after it. Every failure ends the program through the fault sink; a
// wait for another designer asks the break check now and then.
class TextFiles {
public:
    // driveRoot is the host directory that is drive C:.
    TextFiles(FaultSink &faults, BreakCheck &breakCheck, FileSystem &fileSystem,
              std::string driveRoot);
    ~TextFiles();
    TextFiles(const TextFiles &) = delete;
    TextFiles &operator=(const TextFiles &) = delete;

    // Creates the named file empty, replacing any file of that name: the new file is written
    // beside it and takes its name only once complete, so that a link to the old file keeps
    // the old file, and a save that fails leaves it whole.
    void openOutput(std::string_view name);
    // Opens the named file so that what is written next follows its text (from its first 1A
    // in the last record, or right after its last byte); a missing file is created empty. The
    // file is locked until it is closed: another designer appending waits for it.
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
    void createReplacement(HostFile file);
    // Locks the opened file and reads its append point; false, with the file closed, when the
    // name no longer stands for it once locked (then, on the last attempt, the lock's error).
    bool startAppend(HostFile file, FileSystem::Handle handle, bool existed, bool lastAttempt);
    HostStatus lockWaiting(FileSystem::Handle handle, const std::function<void()> &letGo);
    // The file is open for the save, at that place on the host.
    void opened(OpenFile file, HostFile where);
    void addByte(std::uint8_t byte, CodeLocation location);
    void recordFilled(CodeLocation location);
    void writeRecord(CodeLocation location);
    void writeHeldRecord(CodeLocation location);
    void markEndAtAppendPoint(CodeLocation location);
    void flush(CodeLocation location);
    void putBack(std::uint64_t offset);
    void restoreTail(std::uint64_t length, std::uint64_t offset, const Record &record);
    void undoAppend();
    void release();
    void forget();
    [[noreturn]] void fail(ErrorCode code, CodeLocation location);

    FaultSink &faults_;
    BreakCheck &breakCheck_;
    FileSystem &fileSystem_;
    DosDrive drive_;
    std::optional<OpenFile> file_;
    // A disk fault has been reported with the file left open for the ending to close.
    bool faultReported_ = false;
    std::optional<std::string> savedHostPath_;
};

} // namespace console
