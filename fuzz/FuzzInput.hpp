#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// For the checks' own loops: their branches tell the fuzzer nothing about the code under test
// and would only slow it down.
#define FUZZING_UNTRACED __attribute__((no_sanitize("coverage")))

namespace fuzzing {

// The fuzzer's bytes, read from the front so that a seed reads in the order it is written. Past
// the end every byte reads as 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    std::size_t remaining() const { return empty() ? 0 : size_ - position_; }

    std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }
    // A number from 0 to bound - 1.
    std::size_t below(std::size_t bound) { return byte() % bound; }
    // A number from first to last.
    int between(int first, int last) {
        return first + static_cast<int>(below(static_cast<std::size_t>(last - first + 1)));
    }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int count = 0; count < 4; ++count) {
            value = value << 8 | byte();
        }
        return value;
    }
    // Up to `length` bytes.
    std::string bytes(std::size_t length) {
        std::string text;
        while (text.size() < length && !empty()) {
            text.push_back(static_cast<char>(byte()));
        }
        return text;
    }
    std::string rest() { return bytes(remaining()); }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// A broken property: prints what was expected and aborts, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string &what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

inline void check(bool holds, const char *what) {
    if (!holds) {
        fail(what);
    }
}

} // namespace fuzzing
