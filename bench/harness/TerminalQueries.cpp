/*
 * Reads a program's output byte by byte through a small state machine and counts the sequences
 * that ask the terminal for an answer. The state and the collected sequence are members, so a
 * request split between two reads is recognised when its last byte arrives. One watch therefore
 * has to see one program's whole output, in order.
 */
#include "TerminalQueries.hpp"

#include <cstring>

namespace bench {

namespace {

constexpr char escape = '\033';
constexpr char bell = '\a';

bool isParameterOrIntermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x3F;
}

bool isFinal(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

} // namespace

// Judged once the final byte is in, with the bytes before it in sequence_. The same final can
// serve commands that get no answer: ESC [ ! p is a soft reset and has no '$'.
bool TerminalQueryWatch::controlSequenceAsks(char final) const {
    switch (final) {
    case 'c': // device attributes, primary and secondary
    case 'n': // device status, cursor position
        return true;
    case 'p': // mode report
        return sequence_.find('$') != std::string::npos;
    case 'q': // terminal version
        return sequence_.starts_with('>');
    default:
        return false;
    }
}

// Device control strings here are requests (a setting's report, a capability); an operating
// system command asks when one of its fields is "?" (a colour query).
bool TerminalQueryWatch::controlStringAsks() const {
    return deviceControl_ || sequence_.find(";?") != std::string::npos;
}

bool TerminalQueryWatch::endsRequestIn(std::string_view bytes) {
    bool request = false;
    // Every request is counted, while the return value only tells whether there was at least one.
    const auto seen = [&] {
        ++requests_;
        request = true;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        switch (state_) {
        case State::text: {
            // Ordinary text is skipped in one search, as only an escape can begin a request.
            const void *next = std::memchr(bytes.data() + i, escape, bytes.size() - i);
            if (next == nullptr) {
                return request;
            }
            i = static_cast<std::size_t>(static_cast<const char *>(next) - bytes.data());
            state_ = State::escape;
            break;
        }
        case State::escape:
            // Leftovers of the previous sequence would otherwise be judged with the new one.
            sequence_.clear();
            if (c == '[') {
                state_ = State::controlSequence;
            } else if (c == 'P' || c == ']') {
                deviceControl_ = c == 'P';
                state_ = State::controlString;
            } else if (c == escape) {
                state_ = State::escape;
            } else {
                if (c == 'Z') {
                    seen();
                }
                state_ = State::text;
            }
            break;
        case State::controlSequence:
            if (isParameterOrIntermediate(c)) {
                sequence_ += static_cast<char>(c);
            } else if (isFinal(c)) {
                if (controlSequenceAsks(static_cast<char>(c))) {
                    seen();
                }
                // Other control bytes are passed over and the sequence goes on; an escape drops it
                // and starts anew.
                state_ = State::text;
            } else if (c == escape) {
                state_ = State::escape;
            }
            break;
        case State::controlString:
            if (c == bell) {
                if (controlStringAsks()) {
                    seen();
                }
                state_ = State::text;
            } else if (c == escape) {
                state_ = State::controlStringEscape;
            } else {
                sequence_ += static_cast<char>(c);
            }
            break;
        case State::controlStringEscape:
            if (c == '\\') {
                if (controlStringAsks()) {
                    seen();
                }
                state_ = State::text;
            } else {
                sequence_ += escape;
                sequence_ += static_cast<char>(c);
                state_ = State::controlString;
            }
            break;
        }
    }
    return request;
}

} // namespace bench
