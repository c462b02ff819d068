/*
 * Fills two numbers into a control sequence by running it, left to right, as a small program over
 * a stack of ints. withParameters makes a fresh Filler for each call; fill copies plain bytes to
 * the output and hands the operator after a % to step, which reads any operand from the same
 * position, at_. Branches are not parsed beforehand: %t and %e just move at_ over the text to be
 * left out. An operator that is unknown or cut short ends the run, and the caller then gets an
 * empty string rather than half a sequence.
 */
#include "console/terminal/SequenceParameters.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <vector>

namespace console {

// The terminal database's parameter language, for a system without the database: the built-in
// description's sequences are written in it, as the database writes them. It is a little stack
// machine: %p1 to %p9 push a parameter, %{n} and %'c constants, %d %c %s pop and print, %i
// counts the first two parameters from 1, the arithmetic and comparisons pop two and push one,
// and %? c %t then %e else %; chooses.
namespace {

constexpr int parameterCount = 9;
constexpr int variableCount = 26;

class Filler {
public:
    Filler(std::string_view sequence, int first, int second)
        : sequence_(sequence), parameters_{first, second} {}

    std::optional<std::string> fill() {
        while (at_ < sequence_.size()) {
            const char c = sequence_[at_++];
            if (c != '%') {
                out_ += c;
                continue;
            }
            // at_ is moved past the operator before step runs, so step finds an operand at at_. A
            // lone % at the very end fails the whole sequence.
            if (at_ >= sequence_.size() || !step(sequence_[at_++])) {
                return std::nullopt;
            }
        }
        return out_;
    }

private:
    int pop() {
        // An empty stack yields 0 rather than an error, so %d with nothing pushed prints 0.
        if (stack_.empty()) {
            return 0;
        }
        const int top = stack_.back();
        stack_.pop_back();
        return top;
    }
    void push(int value) { stack_.push_back(value); }

    void print(int value) {
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        out_.append(digits.data(), end);
    }

    // Past the end of the branch the condition did not take: to the %e or %; of the same
    // level (with %e only where an else branch may start).
    void skipBranch(bool toElse) {
        // depth counts the %? met inside the skipped text, so a nested choice goes by whole, its
        // own %e and %; included. Without a closing %; the skip runs to the end, and fill returns
        // what it has.
        int depth = 0;
        while (at_ < sequence_.size()) {
            if (sequence_[at_] != '%' || at_ + 1 >= sequence_.size()) {
                ++at_;
                continue;
            }
            const char op = sequence_[at_ + 1];
            at_ += 2;
            if (op == '?') {
                ++depth;
            } else if (op == ';') {
                if (depth == 0) {
                    return;
                }
                --depth;
            } else if (op == 'e' && depth == 0 && toElse) {
                return;
            }
        }
    }

    bool arithmetic(char op) {
        // The right operand was pushed last and so comes off first: with first = 10, %p1%{3}%-
        // pushes 10 - 3 = 7.
        const int right = pop();
        const int left = pop();
        switch (op) {
        case '+':
            push(left + right);
            return true;
        case '-':
            push(left - right);
            return true;
        case '*':
            push(left * right);
            return true;
        case '/':
            push(right != 0 ? left / right : 0);
            return true;
        case 'm':
            push(right != 0 ? left % right : 0);
            return true;
        case '&':
            push(left & right);
            return true;
        case '|':
            push(left | right);
            return true;
        case '^':
            push(left ^ right);
            return true;
        case '=':
            push(left == right);
            return true;
        case '<':
            push(left < right);
            return true;
        case '>':
            push(left > right);
            return true;
        case 'A':
            push(left != 0 && right != 0);
            return true;
        case 'O':
            push(left != 0 || right != 0);
            return true;
        default:
            return false;
        }
    }

    bool step(char op) {
        switch (op) {
        case '%':
            out_ += '%';
            return true;
        case 'd':
            print(pop());
            return true;
        case 'c':
            out_ += static_cast<char>(pop());
            return true;
        case 'p': {
            if (at_ >= sequence_.size()) {
                return false;
            }
            const int index = sequence_[at_++] - '1';
            if (index < 0 || index >= parameterCount) {
                return false;
            }
            // Only two parameters are ever given; %p3 to %p9 are valid and push 0.
            push(static_cast<std::size_t>(index) < parameters_.size()
                     ? parameters_[static_cast<std::size_t>(index)]
                     : 0);
            return true;
        }
        case 'P':
        case 'g': {
            if (at_ >= sequence_.size()) {
                return false;
            }
            const char name = sequence_[at_++];
            if (name < 'a' || name > 'z') {
                return false;
            }
            // Variables start at 0 and last as long as the Filler, so nothing stored with %P
            // reaches the next call.
            int &variable = variables_[static_cast<std::size_t>(name - 'a')];
            if (op == 'P') {
                variable = pop();
            } else {
                push(variable);
            }
            return true;
        }
        case '\'':
            if (at_ + 1 >= sequence_.size() || sequence_[at_ + 1] != '\'') {
                return false;
            }
            push(static_cast<unsigned char>(sequence_[at_]));
            at_ += 2;
            return true;
        case '{': {
            const std::size_t close = sequence_.find('}', at_);
            if (close == std::string_view::npos) {
                return false;
            }
            int value = 0;
            const auto [end, error] =
                std::from_chars(sequence_.data() + at_, sequence_.data() + close, value);
            // The number must fill the braces: %{12} pushes 12, while %{}, %{1x} and a number too
            // big for an int fail.
            if (error != std::errc{} || end != sequence_.data() + close) {
                return false;
            }
            push(value);
            at_ = close + 1;
            return true;
        }
        case 'i':
            // Changes the parameters themselves, so only a %p after it sees the count from 1: with
            // 4 and 9, %i%p1%d;%p2%d gives 5;10.
            ++parameters_[0];
            ++parameters_[1];
            return true;
        case '!':
            push(pop() == 0);
            return true;
        case '~':
            push(~pop());
            return true;
        case '?':
        case ';':
            return true;
        // With first = 2, %?%p1%{8}%<%t3%p1%d%e9%; finds 2 < 8, writes 32 and at %e jumps past the
        // %;. With first = 9 the skip stops just after %e and 9 is written. Another condition may
        // follow %e, which gives else-if chains.
        case 't':
            if (pop() == 0) {
                skipBranch(true);
            }
            return true;
        // Met when a taken branch has run to its end: everything up to the closing %; is passed
        // over, later %e parts too.
        case 'e':
            skipBranch(false);
            return true;
        default:
            return arithmetic(op);
        }
    }

    std::string_view sequence_;
    std::array<int, 2> parameters_;
    std::array<int, variableCount> variables_{};
    std::vector<int> stack_;
    std::size_t at_ = 0;
    std::string out_;
};

} // namespace

std::string withParameters(std::string_view sequence, int first, int second) {
    return Filler(sequence, first, second).fill().value_or(std::string());
}

} // namespace console
