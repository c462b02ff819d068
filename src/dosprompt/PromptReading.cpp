/*
 * Splits a PROMPT text into commands in one pass from left to right. Codes and plain characters
 * are told apart at each position, and both feed the same AnsiSequenceReader, so a control
 * sequence can be put together from either. While one is being gathered it waits in held_, and it
 * joins the list when it is complete, dropped or cut short. The written parts of the commands,
 * joined in order, give the whole text back.
 */
#include "dosprompt/PromptReading.hpp"

#include <optional>

namespace dosprompt {

namespace {

// Where literal text ends: at the next code or escape.
constexpr char partStartCharacters[] = {codeMark, escapeCharacter};
// The array has no terminating null, so the length must be given.
constexpr std::string_view partStarts(partStartCharacters, sizeof partStartCharacters);

PromptCommand commandOf(PromptCommandKind kind, std::string_view written,
                        std::string_view output = {}) {
    PromptCommand command;
    command.kind = kind;
    command.written = written;
    command.output = output;
    return command;
}

class PromptReader {
public:
    // The reader keeps its state between characters, so one PromptReader serves one text.
    explicit PromptReader(const DosModel &dos)
        : dos_(dos), reader_(dos.driver->parameterLimit, dos.driver->escapeTakesNextCharacter) {}

    std::vector<PromptCommand> read(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            // Both methods return the position after what they used, which is past the current
            // one, so the loop ends.
            at = text[at] == codeMark ? codeAt(text, at) : characterAt(text, at);
        }
        closeHeld();
        return std::move(commands_);
    }

private:
    std::size_t codeAt(std::string_view text, std::size_t mark) {
        if (mark + 1 == text.size()) {
            if (held_) {
                held_->written += codeMark;
            } else {
                commands_.push_back(commandOf(PromptCommandKind::lastCodeMark, text.substr(mark)));
            }
            return text.size();
        }
        const std::string written(text.substr(mark, 2));
        const DosCodeEntry *entry = dosCodeFor(text[mark + 1], dos_.codes);
        if (entry == nullptr) {
            // Nothing is written for it, so a sequence being read goes on after it.
            if (held_) {
                held_->written += written;
            } else {
                commands_.push_back(commandOf(PromptCommandKind::unknownCode, written));
            }
            return mark + 2;
        }
        const std::string_view output = entry->fixedOutput;
        // A code without fixed output writes something unknown at this point, so a sequence cannot
        // be followed through it and is closed as far as it got.
        if (output.empty()) {
            closeHeld();
        } else {
            dropEscapeBefore(output);
        }
        // held_ is tested only after dropEscapeBefore(), which may just have closed it. "$e[1m"
        // starts here with the "$e" and ends as one sequence, written as "$e[1m" with an output of
        // four characters.
        if (!output.empty() && (held_ || entry->code == DosCode::escape)) {
            take(written, output);
            return mark + 2;
        }
        PromptCommand command = commandOf(PromptCommandKind::code, written, output);
        command.code = entry;
        commands_.push_back(std::move(command));
        return mark + 2;
    }

    std::size_t characterAt(std::string_view text, std::size_t at) {
        dropEscapeBefore(text.substr(at, 1));
        // Inside a sequence characters go one at a time, since any of them may end it; outside, a
        // whole run becomes one text command.
        if (held_ || text[at] == escapeCharacter) {
            take(text.substr(at, 1), text.substr(at, 1));
            return at + 1;
        }
        const std::size_t end = std::min(text.find_first_of(partStarts, at), text.size());
        const std::string run(text.substr(at, end - at));
        commands_.push_back(commandOf(PromptCommandKind::text, run, run));
        return end;
    }

    // An escape without its "[" next: the driver drops it and reads what follows afresh.
    void dropEscapeBefore(std::string_view output) {
        // Callers pass at least one character, as front() needs. Where the driver's escape takes
        // the next character along, the reader is left to deal with it.
        if (held_ && reader_.afterEscape() && output.front() != controlSequenceIntroducer &&
            !dos_.driver->escapeTakesNextCharacter) {
            closeHeld();
        }
    }

    // Characters written for one piece of the text that start or carry on a sequence.
    void take(std::string_view written, std::string_view output) {
        if (!held_) {
            held_ = commandOf(PromptCommandKind::unfinishedSequence, {});
        }
        held_->written += written;
        for (const char character : output) {
            held_->output += character;
            // Once the sequence has ended, the remaining characters of the same code are kept in
            // the output but not read, so sequenceLength can be less than the output's size.
            if (held_->kind != PromptCommandKind::unfinishedSequence) {
                continue;
            }
            const AnsiSequenceReader::Step step =
                reader_.take(static_cast<std::uint8_t>(character));
            if (step == AnsiSequenceReader::Step::sequence) {
                held_->kind = PromptCommandKind::sequence;
                held_->sequence = reader_.sequence();
                held_->sequenceLength = held_->output.size();
            } else if (step == AnsiSequenceReader::Step::dropped) {
                held_->kind = PromptCommandKind::loneEscape;
            }
        }
        // Moving the value out leaves the optional engaged; the reset is what says that no
        // sequence is open.
        if (held_->kind != PromptCommandKind::unfinishedSequence) {
            commands_.push_back(std::move(*held_));
            held_.reset();
        }
    }

    void closeHeld() {
        if (!held_) {
            return;
        }
        if (reader_.afterEscape()) {
            held_->kind = PromptCommandKind::loneEscape;
        } else {
            held_->sequence = reader_.sequence();
        }
        commands_.push_back(std::move(*held_));
        held_.reset();
        // The reader may have stopped halfway through a sequence, so a new one replaces it;
        // otherwise the next escape would be read as part of the old sequence.
        reader_ =
            AnsiSequenceReader(dos_.driver->parameterLimit, dos_.driver->escapeTakesNextCharacter);
    }

    const DosModel &dos_;
    AnsiSequenceReader reader_;
    std::optional<PromptCommand> held_;
    std::vector<PromptCommand> commands_;
};

} // namespace

std::vector<PromptCommand> readPrompt(std::string_view promptText, const DosModel &dos) {
    return PromptReader(dos).read(promptText);
}

} // namespace dosprompt
