// Random key streams, extended keys and breaks included, through readLine on a scripted
// keyboard, from any cursor position and with any options. Every screen the keyboard saw while a
// key was awaited keeps its cells and cursor in range and shows the cursor; while the first line
// is edited, each shows the line the editor holds then over what was there before, scrolled as
// the line's rows demand (the line after some keys is what the same keys and Enter give in a
// fresh editor). The line comes back no longer than 255 characters, as the screen showed it at
// Enter, or a break ends the program. Then the round trip: the line typed again key by key comes
// back as itself, every screen on the way showing the line so far, with no tone but the beeps of
// its bells. What each editing key does to a line is the table in
// tests/unit/editor/LineEditorTest.cpp, not a model here.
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
constexpr unsigned char bell = 7;
constexpr unsigned char breakCode = 3;
constexpr unsigned char enter = 13;
constexpr unsigned char escape = 27;

constexpr int beepPitch = 800;

// How many keys of a first round are each replayed in a fresh editor to learn its line: the
// replays cost the square of their number.
constexpr std::size_t keysReplayed = 48;

struct ScriptKey {
    KeyText text;
    bool isBreak = false;
};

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

// A line on the screen: what it holds, where its cursor stands, and where it starts, counting
// cells from row 1, column 1.
struct LineModel {
    std::string line;
    // Where the cursor stands in the line, when that is known.
    std::optional<std::size_t> cursor;
    // The most cells the line has taken on the screen in this round.
    int reached = 0;
    int start = 0;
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

// What a run starts from, taken from the input.
struct Setting {
    LineOptions options;
    int startRow = 1;
    int startColumn = 1;
    std::optional<std::uint8_t> filling;
    std::string prompt;
};

class EditorRun {
public:
    explicit EditorRun(FuzzInput &input) {
        const std::uint8_t flags = input.byte();
        setting_.options.addQuestionMark = flags & 1;
        setting_.options.endLineAfter = flags & 2;
        setting_.options.singleField = flags & 4;
        setting_.startRow = input.between(1, screenRows);
        setting_.startColumn = input.between(1, screenColumns);
        if (flags & 8) {
            setting_.filling = input.byte();
        }
        switch ((flags >> 4) & 3) {
        case 0:
            setting_.prompt = "Enter text: ";
            break;
        case 1:
            setting_.prompt = "Enter file name -> ";
            break;
        case 2:
            break;
        default:
            // Any bytes: the checks take the screen as the prompt leaves it.
            setting_.prompt = input.bytes(input.byte());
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
    }

    void run() {
        ConsoleFixture fixture;
        prepare(fixture);
        for (const ScriptKey &key : keys_) {
            if (key.isBreak) {
                fixture.terminal.typeBreak();
            } else {
                fixture.terminal.type(key.text);
            }
        }
        std::optional<std::string> line;
        std::optional<int> exitStatus;
        try {
            line = console::readLine(fixture.console, setting_.prompt, setting_.options);
        } catch (const ProgramExit &exit) {
            exitStatus = exit.status();
        } catch (const ScriptExhausted &) {
            fail("readLine still waited after Esc and Enter");
        }

        const std::vector<Screen> &screens = fixture.terminal.screensAtWaits();
        check(!screens.empty() && screens.size() <= keys_.size(),
              "readLine took more keys than there were, or none");
        for (const Screen &shown : screens) {
            checkCursorInRange(shown);
            check(shown.cursor().visible, "the cursor is hidden while a key is awaited");
        }
        checkColoursInRange(screens.front());
        checkFirstRound(screens);
        if (exitStatus) {
            check(*exitStatus == console::exitAfterBreak,
                  "readLine ended the program without a break");
            check(std::any_of(keys_.begin(),
                              keys_.begin() + static_cast<std::ptrdiff_t>(screens.size()),
                              isBreakKey),
                  "the program ended without a break among the keys taken");
            return;
        }
        check(line->size() <= lineLimit, "the line returned is longer than 255");
        const Screen &atEnter = screens.back();
        if (!setting_.options.singleField && staysInPlace(screens.front())) {
            checkLineInPlace(screens.front(), atEnter, *line);
        }
        const console::Screen &after = fixture.console.screen();
        checkCursorInRange(after);
        checkColoursInRange(after);
        check(!after.cursor().visible, "the cursor still shows after readLine");
        if (setting_.options.endLineAfter) {
            const int row = std::min(atEnter.cursor().row + 1, scrollWindowBottom);
            check(after.cursor().row == row && after.cursor().column == 1,
                  "no line step after Enter");
        } else {
            check(after.cursor().row == atEnter.cursor().row &&
                      after.cursor().column == atEnter.cursor().column,
                  "the cursor moved after Enter");
        }
        typeAgain(*line);
    }

private:
    static bool isBreakKey(const ScriptKey &key) {
        return key.isBreak || key.text == console::ordinaryKey(breakCode);
    }

    void prepare(ConsoleFixture &fixture) const {
        if (setting_.filling) {
            fill(fixture, *setting_.filling);
        }
        fixture.console.locate(setting_.startRow, setting_.startColumn);
    }

    static void fill(ConsoleFixture &fixture, std::uint8_t seed) {
        fixture.console.setColour(seed % 16, seed / 16 % 8, 0);
        for (int row = 1; row <= screenRows; ++row) {
            std::string text;
            for (int column = 1; column <= screenColumns; ++column) {
                text.push_back(static_cast<char>('a' + (row * 7 + column + seed) % 26));
            }
            fixture.console.locate(row, 1);
            fixture.console.printTextInRow(text);
        }
        fixture.console.setColour(seed / 16 % 16, seed % 8, 0);
    }

    // Whether no row of a line that starts where the cursor stands on the screen can scroll.
    static bool staysInPlace(const Screen &first) {
        return linearOf(first.cursor().row, first.cursor().column) + static_cast<int>(lineLimit) <
               windowCells;
    }

    // A line that cannot scroll, on a screen while a key is awaited: every cell outside the 255
    // it may take shows what it showed before the line started, and the cursor stands among
    // them. When the line is known, its glyphs stand from its start, the cursor among them, and
    // each further cell shows a blank or what it showed before.
    FUZZING_UNTRACED static void checkLineInPlace(const Screen &first, const Screen &shown,
                                                  const std::optional<std::string> &line) {
        const int start = linearOf(first.cursor().row, first.cursor().column);
        const std::string glyphs = line ? glyphsOf(*line) : std::string();
        const int glyphEnd = start + static_cast<int>(glyphs.size());
        const int areaEnd = start + static_cast<int>(lineLimit);
        for (int cell = 0; cell < screenRows * screenColumns; ++cell) {
            const int row = cell / screenColumns + 1;
            const int column = cell % screenColumns + 1;
            const unsigned char now = shown.cell(row, column).character;
            const unsigned char before = first.cell(row, column).character;
            if (cell < start || cell > areaEnd) {
                check(now == before, "a cell outside the line changed");
            } else if (line && cell < glyphEnd) {
                check(now == static_cast<unsigned char>(
                                 glyphs[static_cast<std::size_t>(cell - start)]),
                      "the screen does not show the line");
            } else if (line) {
                check(now == ' ' || now == before, "a cell after the line shows something else");
            }
        }
        const int cursor = linearOf(shown.cursor().row, shown.cursor().column);
        check(cursor >= start && cursor <= (line ? glyphEnd : areaEnd),
              "the cursor stands outside the line");
    }

    // The line the editor holds after the first keys (no Enter and no break among them): the
    // same keys, then Enter, in a fresh editor over the same screen.
    std::string lineAfter(std::size_t keys) const {
        ConsoleFixture fixture;
        prepare(fixture);
        for (std::size_t index = 0; index < keys; ++index) {
            fixture.terminal.type(keys_[index].text);
        }
        fixture.terminal.type(console::ordinaryKey(enter));
        LineOptions options = setting_.options;
        options.singleField = false;
        try {
            return console::readLine(fixture.console, setting_.prompt, options);
        } catch (const ProgramExit &) {
            fail("keys without a break ended the program");
        } catch (const ScriptExhausted &) {
            fail("keys without Enter, then Enter, did not end the line");
        }
    }

    // The screens of the first round of editing, up to its first Enter or break. While a key
    // is awaited, the screen shows the line the editor holds then over the screen the line
    // started on, scrolled as its rows demand, the cursor in the line; for lack of a model of
    // the editing keys, the line after the first keys is the one the same keys and Enter give
    // in a fresh editor. Past the first keys, a line that cannot scroll keeps to its cells.
    void checkFirstRound(const std::vector<Screen> &screens) const {
        std::size_t roundEnd = 0;
        while (roundEnd < keys_.size() && !isBreakKey(keys_[roundEnd]) &&
               keys_[roundEnd].text != console::ordinaryKey(enter)) {
            ++roundEnd;
        }
        roundEnd = std::min(roundEnd, screens.size() - 1);
        const std::size_t replayed = std::min(roundEnd, keysReplayed);
        LineModel model;
        model.start = linearOf(screens.front().cursor().row, screens.front().cursor().column);
        for (std::size_t wait = 0; wait <= replayed; ++wait) {
            model.line = lineAfter(wait);
            model.reached = std::max(model.reached, static_cast<int>(glyphsOf(model.line).size()));
            checkLineOnScreen(screens[wait], screens.front(), model);
        }
        if (staysInPlace(screens.front())) {
            for (std::size_t wait = replayed + 1; wait <= roundEnd; ++wait) {
                checkLineInPlace(screens.front(), screens[wait], std::nullopt);
            }
        }
    }

    // The round trip: the line typed key by key, then Enter, into a fresh editor over the same
    // screen.
    void typeAgain(const std::string &line) const {
        ConsoleFixture fixture;
        prepare(fixture);
        for (const char character : line) {
            fixture.terminal.type(console::ordinaryKey(static_cast<unsigned char>(character)));
        }
        fixture.terminal.type(console::ordinaryKey(enter));
        LineOptions options = setting_.options;
        options.singleField = false;
        std::string again;
        try {
            again = console::readLine(fixture.console, setting_.prompt, options);
        } catch (const ProgramExit &) {
            fail("typing a line again ended the program");
        } catch (const ScriptExhausted &) {
            fail("typing a line again and Enter did not end it");
        }
        check(again == line, "a line typed again key by key came back otherwise");

        const std::vector<Screen> &screens = fixture.terminal.screensAtWaits();
        check(screens.size() == line.size() + 1, "a line typed again took another number of keys");
        LineModel model;
        model.start = linearOf(screens.front().cursor().row, screens.front().cursor().column);
        for (std::size_t typed = 0; typed < screens.size(); ++typed) {
            model.line = line.substr(0, typed);
            model.cursor = typed;
            model.reached = cellsBefore(model.line, typed);
            check(screens[typed].cursor().shape == CursorShape::lowBar,
                  "the cursor is no low bar in overwrite mode");
            checkLineOnScreen(screens[typed], screens.front(), model);
        }

        // A beep that could only start long after its bell is dropped: the first always sounds.
        fixture.letTonesPlay();
        const auto bells = std::count(setting_.prompt.begin(), setting_.prompt.end(), bell) +
                           std::count(line.begin(), line.end(), bell);
        const auto &tones = fixture.terminal.tones();
        check(
            std::all_of(tones.begin(), tones.end(),
                        [](const auto &sounded) { return sounded.tone.frequencyHz == beepPitch; }),
            "a line typed again sounded another tone than a beep");
        check(static_cast<std::ptrdiff_t>(tones.size()) <= bells && (bells == 0) == tones.empty(),
              "a line typed again did not beep for its bells");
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
        if (model.cursor) {
            const auto [row, column] = placement.positionOf(cellsBefore(model.line, *model.cursor));
            check(shown.cursor().row == row && shown.cursor().column == column,
                  "the cursor does not stand at its place in the line");
            return;
        }
        const int cells = static_cast<int>(glyphs.size());
        for (int cell = 0; cell <= cells; ++cell) {
            const auto [row, column] = placement.positionOf(cell);
            if (shown.cursor().row == row && shown.cursor().column == column) {
                return;
            }
        }
        fail("the cursor does not stand in the line");
    }

    Setting setting_;
    std::vector<ScriptKey> keys_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput input(data, size);
    EditorRun run(input);
    run.run();
    return 0;
}
