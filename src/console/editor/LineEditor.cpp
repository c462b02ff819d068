/*
 * Lets the user edit one line at the console and returns its text with the screen rows its echo
 * covered. Keys pass through one loop: a glyph is typed as its character, Enter ends the edit,
 * another known code changes the line or the cursor, and a key without a code is refused with a
 * tone. The line is then redrawn from the text and the cursor index, which the key handlers share
 * with the insert mode. Around that loop, prompt and edit repeat until the line is one field, if
 * the caller asks for that.
 */
#include "console/editor/LineEditor.hpp"

#include "console/editor/FieldRule.hpp"
#include "console/editor/LineDisplay.hpp"
#include "console/editor/LineEditorKeys.hpp"

#include <algorithm>

namespace console {

namespace {

constexpr std::string_view questionMark = "? ";
constexpr std::string_view redoMessage = "?Redo from start";
constexpr unsigned char blank = ' ';

// One line being edited, from the first key to Enter.
class LineEdit {
public:
    LineEdit(Console &console, const LineOptions &options)
        : console_(console), display_(console), options_(options) {}

    EnteredLine run() {
        for (;;) {
            const KeyText key = nextKey();
            if (const auto character = glyphKeyCharacter(key)) {
                // A glyph stands for its character, whatever editing key its code is.
                if (breaksTheSavedLine(*character)) {
                    console_.refusalTone();
                } else {
                    type(*character);
                }
                display_.draw(line_, cursor_);
                continue;
            }
            const std::optional<unsigned char> code = lineEditorCode(key);
            if (code == editorKey::enter) {
                insertMode_ = false;
                // An edit that ends in insert mode would otherwise leave the block cursor behind
                // after the line is returned.
                console_.setCursorShape(CursorShape::lowBar);
                return {line_, display_.rowsReached()};
            }
            if (code) {
                handle(*code);
            } else {
                console_.refusalTone();
            }
            display_.draw(line_, cursor_);
        }
    }

private:
    // The cursor shows only while a key is awaited.
    KeyText nextKey() {
        console_.setCursorShape(insertMode_ ? CursorShape::block : CursorShape::lowBar);
        console_.showCursor(true);
        KeyText key = console_.waitKeyText();
        console_.showCursor(false);
        return key;
    }

    // Escape, Ctrl-End, End, Left and Right leave insert mode even when they change nothing else;
    // Backspace, Del, Tab and the refused keys keep it.
    void handle(unsigned char code) {
        switch (code) {
        case editorKey::escape:
            insertMode_ = false;
            line_.clear();
            cursor_ = 0;
            break;
        case editorKey::ctrlEnd:
            insertMode_ = false;
            line_.resize(cursor_);
            break;
        case editorKey::end:
            insertMode_ = false;
            cursor_ = line_.size();
            break;
        case editorKey::right:
            insertMode_ = false;
            cursor_ = std::min(cursor_ + 1, line_.size());
            break;
        case editorKey::left:
            insertMode_ = false;
            cursor_ = cursor_ == 0 ? 0 : cursor_ - 1;
            break;
        case editorKey::backspace:
            if (cursor_ > 0) {
                --cursor_;
                line_.erase(cursor_, 1);
            }
            break;
        case editorKey::del:
            if (cursor_ < line_.size()) {
                line_.erase(cursor_, 1);
            }
            break;
        case editorKey::insert:
            insertMode_ = !insertMode_;
            break;
        case editorKey::home:
        case editorKey::ctrlHome:
        case editorKey::up:
        case editorKey::down:
        case editorKey::ctrlLeft:
        case editorKey::ctrlRight:
        case editorKey::ctrlEnter:
        case editorKey::endOfFile:
        case editorKey::ctrlC:
            console_.refusalTone();
            break;
        case editorKey::tab:
            tab();
            break;
        // Line feed and end-of-file are refused above and Enter is caught in run(), so no
        // character that breaks a saved line gets to type() from here.
        default:
            type(code);
            break;
        }
    }

    // With 10 characters and the cursor at 8, 5 more give 15 in insert mode, but max(10, 13) = 13
    // when overwriting.
    std::size_t lengthAfterTyping(std::size_t count) const {
        return insertMode_ ? line_.size() + count : std::max(line_.size(), cursor_ + count);
    }

    void type(unsigned char character) {
        const bool refused =
            options_.refusesCharacter != nullptr && options_.refusesCharacter(character);
        // A full line of 255 can still be overwritten, since its length stays 255; inserting, or
        // typing at its end, would make 256.
        if (refused || lengthAfterTyping(1) > maxLineLength) {
            console_.refusalTone();
            return;
        }
        store(character);
    }

    // Blanks up to the next column that is a multiple of 8; a Tab never makes the line as long
    // as the limit.
    void tab() {
        const int column = display_.columnOf(line_, cursor_);
        // Column 13 gives 8 - 13 % 8 = 3 blanks and column 16 a full 8, so a Tab is never empty.
        const auto blanks = static_cast<std::size_t>(tabWidth - column % tabWidth);
        // Checked for all the blanks at once, so that a refused Tab stores none of them.
        if (lengthAfterTyping(blanks) >= maxLineLength) {
            console_.refusalTone();
            return;
        }
        for (std::size_t count = 0; count < blanks; ++count) {
            store(blank);
        }
    }

    void store(unsigned char character) {
        const char stored = static_cast<char>(character);
        // At the end there is no character to overwrite, so overwrite mode appends there too. The
        // callers have already checked the length.
        if (insertMode_ || cursor_ == line_.size()) {
            line_.insert(cursor_, 1, stored);
        } else {
            line_[cursor_] = stored;
        }
        ++cursor_;
        if (character == bellCode) {
            console_.writeCharacter(bellCode);
        }
    }

    Console &console_;
    LineDisplay display_;
    const LineOptions &options_;
    std::string line_;
    // Index into line_, from 0 to its size; the size itself stands for the place after the last
    // character.
    std::size_t cursor_ = 0;
    bool insertMode_ = false;
};

// A line step from the scroll window's bottom row or below moves rows 1 to 24 up by one.
void lineStepUnder(Console &console, std::vector<int> &rows) {
    // Read before the step, which can move the cursor.
    const bool scrolls = console.screen().cursor().row >= scrollWindowBottom;
    console.lineStep();
    if (!scrolls) {
        return;
    }
    moveUpByAScroll(rows);
}

} // namespace

EnteredLine readLineAndEchoRows(Console &console, std::string_view prompt, LineOptions options) {
    for (;;) {
        console.writeCharacters(prompt);
        if (options.addQuestionMark) {
            console.writeCharacters(questionMark);
        }
        // Each pass starts a new edit, so after a redo the line is empty again and only the last
        // pass's rows are returned.
        EnteredLine line = LineEdit(console, options).run();
        if (options.endLineAfter) {
            lineStepUnder(console, line.echoRows);
        }
        if (!options.singleField) {
            return line;
        }
        if (std::optional<std::string> field = singleField(line.text)) {
            line.text = std::move(*field);
            return line;
        }
        console.writeCharacters(redoMessage);
        console.lineStep();
    }
}

std::string readLine(Console &console, std::string_view prompt, LineOptions options) {
    return readLineAndEchoRows(console, prompt, options).text;
}

} // namespace console
