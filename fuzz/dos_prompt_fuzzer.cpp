// Any bytes as a batch file: the PROMPT line in force found, explained and previewed. The
// explanation's parts, put together, are the PROMPT text; what --explain prints holds no
// control character but its line ends, one line for the command and one for each part; the
// preview leaves the cursor and every cell's colours on the 80x25 screen, and a prompt with
// no escape character leaves light grey on black.
//
// Input: the bytes of the batch file.
#include "FuzzInput.hpp"

#include "dosprompt/Explanation.hpp"
#include "dosprompt/PromptLine.hpp"
#include "dosprompt/PromptPreview.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

using fuzzing::check;

FUZZING_UNTRACED void checkExplanation(const dosprompt::PromptLine &prompt) {
    const auto parts = dosprompt::explainPrompt(prompt.text);
    std::string together;
    for (const auto &part : parts) {
        check(!part.written.empty() && !part.meaning.empty(), "an empty part or meaning");
        together += part.written;
    }
    check(together == prompt.text, "the parts put together are not the PROMPT text");
    const std::string text = dosprompt::explanationText(prompt);
    check(std::none_of(text.begin(), text.end(),
                       [](char byte) {
                           const auto code = static_cast<unsigned char>(byte);
                           return (code < 0x20 && byte != '\n') || code == 0x7f;
                       }),
          "the explanation holds a control character");
    // A line longer than DOS keeps gets one more, on where DOS cuts it.
    const std::uint64_t dosKeptLineLength = dosprompt::msDos.keptLineLength;
    const std::size_t warnings = prompt.length > dosKeptLineLength ? 1 : 0;
    check(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) ==
              parts.size() + 1 + warnings,
          "the explanation is not one line for the command, one for each part and one for a "
          "cut");
}

FUZZING_UNTRACED void checkPreview(const dosprompt::PromptLine &prompt) {
    const console::Screen screen = dosprompt::previewScreen(prompt.text, dosprompt::DosMachine{});
    const console::Cursor &cursor = screen.cursor();
    check(cursor.row >= 1 && cursor.row <= console::screenRows && cursor.column >= 1 &&
              cursor.column <= console::screenColumns,
          "the cursor is off the screen");
    const bool plain = prompt.text.find_first_of("\x1b") == std::string::npos &&
                       prompt.text.find("$e") == std::string::npos &&
                       prompt.text.find("$E") == std::string::npos;
    for (int row = 1; row <= console::screenRows; ++row) {
        for (int column = 1; column <= console::screenColumns; ++column) {
            const console::Cell &cell = screen.cell(row, column);
            check(cell.foreground <= 15 && cell.background <= 7, "a colour out of range");
            if (plain) {
                check(cell.foreground == console::white && cell.background == console::black &&
                          !cell.blink,
                      "a prompt without escapes changed the colours");
            }
        }
    }
}

// The file read a few bytes at a time, as from a disk, gives what it gives read whole. The
// piece size comes from the file's length, so that the seeds keep their meaning.
FUZZING_UNTRACED void checkPiecewiseReading(std::string_view file,
                                            const std::optional<dosprompt::PromptLine> &whole) {
    constexpr std::size_t pieceSizes = 7;
    const std::size_t piece = 1 + file.size() % pieceSizes;
    dosprompt::PromptLineFinder finder;
    for (std::size_t at = 0; at < file.size(); at += piece) {
        finder.take(file.substr(at, piece));
    }
    check(finder.finish() == whole, "the file read in pieces gives another prompt");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const std::string file = input.rest();
    const auto prompt = dosprompt::findPromptLine(file);
    checkPiecewiseReading(file, prompt);
    if (prompt) {
        check(!prompt->text.empty(), "a PROMPT command in force with no text");
        check(prompt->line.size() <= dosprompt::keptLineLength &&
                  prompt->line.size() ==
                      std::min<std::uint64_t>(prompt->length, dosprompt::keptLineLength),
              "the line held is not the line as written up to the length kept");
        checkExplanation(*prompt);
        checkPreview(*prompt);
    }
    return 0;
}
