#pragma once

#include "dosprompt/DosModel.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dosprompt {

// The prompt DOS uses when none is set, and after a PROMPT command without text.
inline constexpr std::string_view defaultPromptText = "$P$G";

// The command that sets the prompt in force after a batch file has run.
struct PromptLine {
    std::string line;         // as written, without its line end; cut at keptLineLength
    std::string text;         // the PROMPT text it sets, as the batch file runs it
    std::uint64_t length = 0; // of the line as written, however long

    bool operator==(const PromptLine &) const = default;
};

// How much of a batch-file line the reader holds: more than any DOS keeps (DOSBox-X keeps the
// most), so that a longer line is read on without being held whole.
inline constexpr std::size_t keptLineLength = dosBoxX.keptLineLength + 2;

// The switch that makes DOSBox-X's PROMPT show its help, wherever it stands in the text.
inline constexpr std::string_view helpSwitch = "/?";

// The last PROMPT command among the file's lines up to its first end-of-file byte (1A):
// "PROMPT" in any case, with an optional "@" before it, then a blank, a tab, "=", "," or ";"
// and the text after those; or "SET PROMPT=" and the text after the "=" (a SET line with a
// second "=" is refused by DOS and sets nothing). No text at all brings back DOS's default.
// So MS-DOS reads it; the other DOSes by their own rules (DOSBox-X: only the one character
// after the word skipped, blanks at the end dropped, "/?" in it sets nothing; FreeDOS: blanks,
// an "=" and blanks skipped, and a line too long for it ends the file).
std::optional<PromptLine> findPromptLine(std::string_view fileContents,
                                         const DosModel &dos = msDos);

// What marks a batch file's parameters (%1) and variables (%NAME%); %% stands for itself.
inline constexpr char batchVariableMark = '%';

// A batch file's line as DOS runs it: %% is one %, a parameter is left out (the start-up batch
// file has none), and so is a variable (its value is not known here) or a % that ends nothing.
std::string asTheBatchFileRuns(std::string_view line);

// Whether DOSBox-X's batch reader drops the character wherever it stands in a line
// (src/shell/shell_batch.cpp, BatchFile::ReadLine): every control character but escape, tab,
// bell and backspace.
bool droppedByDosBoxXBatchReader(unsigned char character);

// The characters the DOS's batch reader drops from a saved line, so that the line cannot show
// them; null where it keeps every character a line can hold.
using CharacterRule = bool (*)(unsigned char character);
CharacterRule charactersTheBatchReaderDrops(const DosModel &dos);

// The PROMPT text the command sets in the DOS, which runs only the line's first characters
// up to its limit.
std::string textDosKeeps(const PromptLine &prompt, const DosModel &dos = msDos);

// findPromptLine for a file read piece by piece: never more than one line held, however the
// file is cut into pieces.
class PromptLineFinder {
public:
    explicit PromptLineFinder(const DosModel &dos = msDos);

    // Takes the next piece of the file; false once the end-of-file byte has been met, when
    // nothing after it counts.
    bool take(std::string_view piece);
    // The PROMPT command in force once the whole file has been taken.
    std::optional<PromptLine> finish();

private:
    void endLine();

    const DosModel &dos_;
    std::string kept_;
    std::uint64_t length_ = 0;
    std::uint64_t trailingReturns_ = 0;
    bool ended_ = false;
    bool abandoned_ = false; // a line too long for the DOS stopped the file
    std::optional<PromptLine> found_;
};

} // namespace dosprompt
