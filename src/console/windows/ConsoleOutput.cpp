#include "console/windows/ConsoleOutput.hpp"

#include "console/base/AsciiCodes.hpp"

#include <charconv>

namespace console {

namespace {

constexpr char escape = static_cast<char>(escapeCode);
constexpr char bell = static_cast<char>(bellCode);
constexpr unsigned char firstFinalByte = 0x40;
constexpr unsigned char lastFinalByte = 0x7E;
// A cursor address: ESC [ line ; column H, at most ten characters.
constexpr int longestAddress = 10;

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The two numbers of a cursor address's parameters, 1 for one left out.
std::pair<int, int> addressOf(std::string_view parameters) {
    int numbers[2] = {1, 1};
    std::size_t start = 0;
    for (int index = 0; index < 2 && start <= parameters.size(); ++index) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        int value = 0;
        const auto [ptr, error] =
            std::from_chars(parameters.data() + start, parameters.data() + end, value);
        if (error == std::errc{} && ptr == parameters.data() + end && value > 0) {
            numbers[index] = value;
        }
        start = end + 1;
    }
    return {numbers[0], numbers[1]};
}

std::string addressText(int line, int column) {
    return "\x1b[" + std::to_string(line) + ";" + std::to_string(column) + "H";
}

} // namespace

ConsoleOutput::Token ConsoleOutput::tokenAt(std::string_view bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (bytes[at] == escape && at + 1 < bytes.size()) {
        const char kind = bytes[at + 1];
        std::size_t end = at + 2;
        if (kind == '[') {
            while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) < firstFinalByte ||
                                          static_cast<unsigned char>(bytes[end]) > lastFinalByte)) {
                ++end;
            }
            end = std::min(end + 1, bytes.size());
        } else if (kind == ']') {
            while (end < bytes.size() && bytes[end] != bell &&
                   !(bytes[end] == escape && end + 1 < bytes.size() && bytes[end + 1] == '\\')) {
                ++end;
            }
            end =
                std::min(end + (end < bytes.size() && bytes[end] == escape ? 2 : 1), bytes.size());
        }
        return {end - at, static_cast<int>(end - at)};
    }
    if (byte < 0xC0) {
        return {1, 1};
    }
    std::size_t end = at + 1;
    while (end < bytes.size() && isContinuationByte(static_cast<unsigned char>(bytes[end]))) {
        ++end;
    }
    // Four bytes of UTF-8 are two UTF-16 units.
    return {end - at, end - at >= 4 ? 2 : 1};
}

// Where the cursor stands after the token, as far as the program's own output moves it.
void ConsoleOutput::follow(std::string_view token) {
    if (token.size() >= 3 && token[0] == escape && token[1] == '[') {
        const char final = token.back();
        if (final == 'H' || final == 'f') {
            const auto [line, column] = addressOf(token.substr(2, token.size() - 3));
            place_ = Place{line, column};
        }
        return;
    }
    if (token[0] == escape || token[0] == bell) {
        return;
    }
    if (token[0] == static_cast<char>(carriageReturnCode)) {
        if (place_) {
            place_->column = 1;
        }
        return;
    }
    if (static_cast<unsigned char>(token[0]) < firstPrintable) {
        // A line feed: whether the column stays or goes back to the first differs.
        place_.reset();
        return;
    }
    if (place_) {
        ++place_->column;
    }
}

void ConsoleOutput::flush() {
    if (!piece_.empty()) {
        sink_(piece_);
        piece_.clear();
        pieceCells_ = 0;
    }
}

void ConsoleOutput::write(std::string_view bytes) {
    const int room = std::max(gridColumns_ - 1, longestAddress + 1);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Token token = tokenAt(bytes, at);
        const std::string_view text = bytes.substr(at, token.length);
        if (pieceCells_ > 0 && pieceCells_ + token.cells > room) {
            flush();
        }
        if (pieceCells_ == 0) {
            piece_ = "\r";
            const bool addressed = text.size() >= 3 && text[0] == escape && text[1] == '[' &&
                                   (text.back() == 'H' || text.back() == 'f');
            if (place_ && !addressed) {
                piece_ += addressText(place_->line, place_->column);
            }
            pieceCells_ = static_cast<int>(piece_.size()) - 1;
        }
        piece_ += text;
        pieceCells_ += token.cells;
        follow(text);
        at += token.length;
    }
    flush();
}

} // namespace console
