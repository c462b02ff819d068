// Random key streams, extended keys and breaks included, through readLine on a scripted
// keyboard, from any cursor position and with any options. Each key is replayed on a model of
// the line editor, and every screen the keyboard saw while a key was awaited is checked: the
// cells and cursor stay in range, the line never exceeds 255 characters, the cursor stands
// within the line, and the screen shows exactly the line over what was there before, scrolled as
// the line's rows demand.
//
// Input: an options byte (bit 0 "? ", bit 1 line step after Enter, bit 2 single field, bit 3
// screen filled first, bits 4-5 the prompt: text entry, file name, none or from the input), the
// start row and column, the filling's colours when filled, the prompt's length and bytes when
// from the input, then the keys as their texts: a byte other than 0 is that ordinary key, 0 and
// a scan code an extended key, 0 0 the break key. The keyboard adds Esc and Enter.
#include "FuzzInput.hpp"

#include "ConsoleFixture.hpp"
#include "console/editor/LineEditor.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using console::CursorShape;
using console::KeyText;
using console::LineOptions;
using console::ProgramExit;
using console::Screen;
using console::screenColumns;
using console::screenRows;
using console::scrollWindowBottom;
using fuzzing::check;
using fuzzing::fail;
using fuzzing::FuzzInput;
using testing_support::ConsoleFixture;
using testing_support::ScriptExhausted;

constexpr std::size_t lineLimit = 255;
constexpr int windowCells = scrollWindowBottom * screenColumns;
constexpr int tabStop = 8;

constexpr unsigned char bell = 7;
constexpr unsigned char enter = 13;
constexpr unsigned char escape = 27;

constexpr int refusalHigh = 1000;
constexpr int refusalLow = 500;
constexpr int beepPitch = 800;

struct ScriptKey {
    KeyText text;
    bool isBreak = false;
};

// The line editor's keys as the PC gives them, and what each does.
enum class Action {
    enter,
    breakLine,
    escape,
    ctrlEnd,
    end,
    right,
    left,
    backspace,
    del,
    insert,
    tab,
    refuse,
    type,
};

struct KeyMeaning {
    Action action;
    unsigned char character = 0;
};

KeyMeaning meaningOf(const ScriptKey &key) {
    if (key.isBreak) {
        return {Action::breakLine};
    }
    const auto first = static_cast<unsigned char>(key.text[0]);
    if (first == 0) {
        static const std::map<unsigned char, KeyMeaning> extended{
            {82, {Action::insert}},   {83, {Action::del}},     {79, {Action::end}},
            {117, {Action::ctrlEnd}}, {77, {Action::right}},   {75, {Action::left}},
            {71, {Action::refuse}},   {119, {Action::refuse}}, {72, {Action::refuse}},
            {80, {Action::refuse}},   {115, {Action::refuse}}, {116, {Action::refuse}},
            {118, {Action::type, 1}},
        };
        const auto found = extended.find(static_cast<unsigned char>(key.text[1]));
        return found == extended.end() ? KeyMeaning{Action::refuse} : found->second;
    }
    switch (first) {
    case 13:
        return {Action::enter};
    case 3:
        return {Action::breakLine};
    case 27:
        return {Action::escape};
    case 5:
        return {Action::ctrlEnd};
    case 14:
        return {Action::end};
    case 28:
        return {Action::right};
    case 29:
        return {Action::left};
    case 8:
        return {Action::backspace};
    case 127:
        return {Action::del};
    case 18:
        return {Action::insert};
    case 9:
        return {Action::tab};
    case 11:
    case 12:
    case 30:
    case 31:
    case 2:
    case 6:
    case 10:
        return {Action::refuse};
    default:
        return {Action::type, first};
    }
}

FUZZING_UNTRACED int cellsBefore(const std::string &line, std::size_t index) {
    int cells = 0;
    for (std::size_t position = 0; position < index; ++position) {
        cells += line[position] == bell ? 0 : 1;
    }
    return cells;
}

FUZZING_UNTRACED std::string glyphsOf(const std::string &line) {
    std::string glyphs;
    glyphs.reserve(line.size());
    for (const char character : line) {
        if (character != bell) {
            glyphs.push_back(character);
        }
    }
    return glyphs;
}

int linearOf(int row, int column) {
    return (row - 1) * screenColumns + (column - 1);
}

// One round of editing, from the prompt to Enter.
struct LineModel {
    std::string line;
    std::size_t cursor = 0;
    bool insertMode = false;
    // The most cells the line has taken on the screen in this round.
    int reached = 0;
    // Where the line starts, counting cells from row 1, column 1.
    int start = 0;

    std::size_t lengthAfterTyping(std::size_t count) const {
        return insertMode ? line.size() + count : std::max(line.size(), cursor + count);
    }

    void store(unsigned char character) {
        if (insertMode || cursor == line.size()) {
            line.insert(cursor, 1, static_cast<char>(character));
        } else {
            line[cursor] = static_cast<char>(character);
        }
        ++cursor;
    }
};

// Where the cells a line has reached stand on the screen, and where the rows that were on the
// screen when it started have gone. Each row of the line that fills row 24, and a first row on
// row 25, scroll rows 1 to 24 up; the line goes on at row 24, column 1.
class LinePlacement {
public:
    explicit LinePlacement(const LineModel &model)
        : startRow_(model.start / screenColumns + 1), startColumn_(model.start % screenColumns + 1),
          firstRowCells_(screenColumns + 1 - startColumn_), reached_(model.reached) {
        if (startsOnLastRow()) {
            scrolls_ =
                reached_ >= firstRowCells_ ? (reached_ - firstRowCells_) / screenColumns + 1 : 0;
        } else if (model.start + reached_ >= windowCells) {
            scrolls_ = (model.start + reached_ - windowCells) / screenColumns + 1;
        }
    }

    FUZZING_UNTRACED std::pair<int, int> positionOf(int cell) const {
        if (startsOnLastRow()) {
            if (cell < firstRowCells_) {
                return {screenRows, startColumn_ + cell};
            }
            const int rest = cell - firstRowCells_;
            return {firstLaterRow() + rest / screenColumns, rest % screenColumns + 1};
        }
        const int linear = linearOf(startRow_, startColumn_) + cell;
        return {linear / screenColumns + 1 - scrolls_, linear % screenColumns + 1};
    }

    // The row that this row showed when the line started; none for a row scrolled in since.
    FUZZING_UNTRACED std::optional<int> earlierRow(int row) const {
        if (row == screenRows) {
            return row;
        }
        if (row + scrolls_ > scrollWindowBottom) {
            return std::nullopt;
        }
        return row + scrolls_;
    }

private:
    bool startsOnLastRow() const { return startRow_ == screenRows; }
    int firstLaterRow() const { return scrollWindowBottom + 1 - scrolls_; }

    int startRow_;
    int startColumn_;
    int firstRowCells_;
    int reached_;
    int scrolls_ = 0;
};

class EditorRun {
public:
    explicit EditorRun(FuzzInput &input) {
        const std::uint8_t flags = input.byte();
        options_.addQuestionMark = flags & 1;
        options_.endLineAfter = flags & 2;
        options_.singleField = flags & 4;
        startRow_ = input.between(1, screenRows);
        startColumn_ = input.between(1, screenColumns);
        if (flags & 8) {
            fill(input.byte());
        }
        switch ((flags >> 4) & 3) {
        case 0:
            prompt_ = "Enter text: ";
            break;
        case 1:
            prompt_ = "Enter file name -> ";
            break;
        case 2:
            break;
        default:
            // Any bytes: the model takes the screen as the prompt leaves it.
            prompt_ = input.bytes(input.byte());
            break;
        }
        while (!input.empty()) {
            const std::uint8_t first = input.byte();
            if (first != 0) {
                keys_.push_back({KeyText(1, static_cast<char>(first))});
                continue;
            }
            const std::uint8_t scanCode = input.byte();
            if (scanCode == 0) {
                keys_.push_back({{}, true});
            } else {
                keys_.push_back({console::extendedKey(scanCode)});
            }
        }
        keys_.push_back({console::ordinaryKey(escape)});
        keys_.push_back({console::ordinaryKey(enter)});
        for (const ScriptKey &key : keys_) {
            if (key.isBreak) {
                fixture_.terminal.typeBreak();
            } else {
                fixture_.terminal.type(key.text);
            }
        }
    }

    void run() {
        fixture_.console.locate(startRow_, startColumn_);
        try {
            result_ = console::readLine(fixture_.console, prompt_, options_);
        } catch (const ProgramExit &exit) {
            exitStatus_ = exit.status();
        } catch (const ScriptExhausted &) {
            fail("readLine still waited after Esc and Enter");
        }
        replay();
    }

private:
    void fill(std::uint8_t seed) {
        fixture_.console.setColour(seed % 16, seed / 16 % 8, 0);
        for (int row = 1; row <= screenRows; ++row) {
            std::string text;
            for (int column = 1; column <= screenColumns; ++column) {
                text.push_back(static_cast<char>('a' + (row * 7 + column + seed) % 26));
            }
            fixture_.console.locate(row, 1);
            fixture_.console.printTextInRow(text);
        }
        fixture_.console.setColour(seed / 16 % 16, seed % 8, 0);
    }

    // Walks the keys on the model beside the screens the keyboard saw, one for each key taken.
    void replay() {
        const std::vector<Screen> &screens = fixture_.terminal.screensAtWaits();
        LineModel model;
        bool roundStarts = true;
        Screen before;
        std::optional<std::string> accepted;
        bool broken = false;
        std::size_t taken = 0;
        for (const ScriptKey &key : keys_) {
            check(taken < screens.size(), "readLine ended before the key that ends it");
            const Screen &shown = screens[taken++];
            checkCursorInRange(shown);
            if (roundStarts) {
                roundStarts = false;
                checkColoursInRange(shown);
                model = LineModel{};
                model.start = linearOf(shown.cursor().row, shown.cursor().column);
                before = shown;
                // The prompt is written by the character rule: each bell in it beeps.
                tones_.insert(tones_.end(), std::count(prompt_.begin(), prompt_.end(), bell),
                              beepPitch);
            }
            check(shown.cursor().visible, "the cursor is hidden while a key is awaited");
            check(shown.cursor().shape ==
                      (model.insertMode ? CursorShape::block : CursorShape::lowBar),
                  "the cursor shape does not show the insert mode");
            checkLineOnScreen(shown, before, model);
            const KeyMeaning meaning = meaningOf(key);
            if (meaning.action == Action::breakLine) {
                broken = true;
                break;
            }
            if (meaning.action == Action::enter) {
                if (!options_.singleField) {
                    accepted = model.line;
                } else {
                    accepted = console::singleField(model.line);
                }
                if (accepted) {
                    cursorAtEnter_ = shown.cursor();
                    break;
                }
                roundStarts = true;
                continue;
            }
            apply(model, meaning);
            model.reached = std::max(model.reached, static_cast<int>(glyphsOf(model.line).size()));
            check(model.line.size() <= lineLimit, "the model's line grew past 255");
        }
        check(taken == screens.size(), "readLine took keys after the one that ended it");

        if (broken) {
            check(exitStatus_ == console::exitAfterBreak, "the break did not end the program");
            return;
        }
        check(!exitStatus_, "readLine ended the program without a break");
        check(accepted.has_value(), "readLine returned without an Enter that ends it");
        check(result_->size() <= lineLimit, "the line returned is longer than 255");
        check(*result_ == *accepted, "readLine returned another line than the keys typed");
        checkCursorInRange(fixture_.console.screen());
        checkColoursInRange(fixture_.console.screen());
        const console::Cursor &cursor = fixture_.console.screen().cursor();
        check(!cursor.visible, "the cursor still shows after readLine");
        if (options_.endLineAfter) {
            const int row = std::min(cursorAtEnter_.row + 1, scrollWindowBottom);
            check(cursor.row == row && cursor.column == 1, "no line step after Enter");
        } else {
            check(cursor.row == cursorAtEnter_.row && cursor.column == cursorAtEnter_.column,
                  "the cursor moved after Enter");
        }
        fixture_.letTonesPlay();
        std::vector<int> pitches;
        for (const auto &sounded : fixture_.terminal.tones()) {
            pitches.push_back(sounded.tone.frequencyHz);
        }
        check(pitches == tones_, "the tones are not those of the refused keys and bells");
    }

    void apply(LineModel &model, const KeyMeaning &meaning) {
        switch (meaning.action) {
        case Action::escape:
            model.insertMode = false;
            model.line.clear();
            model.cursor = 0;
            break;
        case Action::ctrlEnd:
            model.insertMode = false;
            model.line.resize(model.cursor);
            break;
        case Action::end:
            model.insertMode = false;
            model.cursor = model.line.size();
            break;
        case Action::right:
            model.insertMode = false;
            model.cursor = std::min(model.cursor + 1, model.line.size());
            break;
        case Action::left:
            model.insertMode = false;
            model.cursor = model.cursor == 0 ? 0 : model.cursor - 1;
            break;
        case Action::backspace:
            if (model.cursor > 0) {
                --model.cursor;
                model.line.erase(model.cursor, 1);
            }
            break;
        case Action::del:
            if (model.cursor < model.line.size()) {
                model.line.erase(model.cursor, 1);
            }
            break;
        case Action::insert:
            model.insertMode = !model.insertMode;
            break;
        case Action::tab: {
            const int column =
                (model.start + cellsBefore(model.line, model.cursor)) % screenColumns + 1;
            const auto blanks = static_cast<std::size_t>(tabStop - column % tabStop);
            if (model.lengthAfterTyping(blanks) >= lineLimit) {
                refuse();
            } else {
                for (std::size_t count = 0; count < blanks; ++count) {
                    model.store(' ');
                }
            }
            break;
        }
        case Action::refuse:
            refuse();
            break;
        case Action::type:
            if (model.lengthAfterTyping(1) > lineLimit) {
                refuse();
            } else {
                model.store(meaning.character);
                if (meaning.character == bell) {
                    tones_.push_back(beepPitch);
                }
            }
            break;
        case Action::enter:
        case Action::breakLine:
            break;
        }
    }

    void refuse() {
        tones_.push_back(refusalHigh);
        tones_.push_back(refusalLow);
    }

    static void checkCursorInRange(const Screen &screen) {
        const console::Cursor &cursor = screen.cursor();
        check(cursor.row >= 1 && cursor.row <= screenRows, "cursor row out of range");
        check(cursor.column >= 1 && cursor.column <= screenColumns, "cursor column out of range");
    }

    FUZZING_UNTRACED static void checkColoursInRange(const Screen &screen) {
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                const console::Cell &cell = screen.cell(row, column);
                check(cell.foreground <= 15 && cell.background <= 7, "cell colours out of range");
            }
        }
    }

    // The line over the screen as it was when the line started. Its rows follow one another by
    // the character rule: each row that fills row 24, or a first row on row 25, scrolls rows 1
    // to 24 up and the line goes on at row 24, column 1.
    FUZZING_UNTRACED static void checkLineOnScreen(const Screen &shown, const Screen &before,
                                                   const LineModel &model) {
        const LinePlacement placement(model);
        std::array<std::array<unsigned char, screenColumns>, screenRows> expected;
        for (int row = 1; row <= screenRows; ++row) {
            const std::optional<int> earlierRow = placement.earlierRow(row);
            for (int column = 1; column <= screenColumns; ++column) {
                expected[row - 1][column - 1] =
                    earlierRow ? before.cell(*earlierRow, column).character : ' ';
            }
        }
        const std::string glyphs = glyphsOf(model.line);
        for (int cell = 0; cell < model.reached; ++cell) {
            const auto [row, column] = placement.positionOf(cell);
            expected[row - 1][column - 1] =
                cell < static_cast<int>(glyphs.size())
                    ? static_cast<unsigned char>(glyphs[static_cast<std::size_t>(cell)])
                    : ' ';
        }
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                if (shown.cell(row, column).character != expected[row - 1][column - 1]) {
                    fail("row " + std::to_string(row) + " column " + std::to_string(column) +
                         " does not show the line over the screen it started on");
                }
            }
        }
        const auto [row, column] = placement.positionOf(cellsBefore(model.line, model.cursor));
        check(shown.cursor().row == row && shown.cursor().column == column,
              "the cursor does not stand at its place in the line");
    }

    ConsoleFixture fixture_;
    LineOptions options_;
    std::string prompt_;
    int startRow_ = 1;
    int startColumn_ = 1;
    std::vector<ScriptKey> keys_;
    std::optional<std::string> result_;
    std::optional<int> exitStatus_;
    std::vector<int> tones_;
    console::Cursor cursorAtEnter_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput input(data, size);
    EditorRun run(input);
    run.run();
    return 0;
}
