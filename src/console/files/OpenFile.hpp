#pragma once

#include "console/files/DosDrive.hpp"
#include "console/files/FileReplacement.hpp"
#include "console/files/FileSystem.hpp"
#include "console/files/TextRecords.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

} // namespace console
