#pragma once

#include <cerrno>
#include <optional>
#include <utility>

namespace console {

// An errno value from the host; 0 when the call succeeded.
using HostError = int;

// A host call that failed, with the errno value it gave.
struct HostFailure {
    HostError error;
};

// What a call to the host gives: its value, or the host's error. Below the fatal report every
// call that reaches the host answers this way; only the program's end is an exception.
template <typename T> class [[nodiscard]] HostResult {
public:
    HostResult(T value) : value_(std::move(value)) {}
    HostResult(HostFailure failure) : error_(failure.error != 0 ? failure.error : EIO) {}

    bool ok() const { return error_ == 0; }
    // 0 when the call succeeded.
    HostError error() const { return error_; }
    // Only when ok().
    T &value() { return *value_; }
    const T &value() const { return *value_; }

private:
    std::optional<T> value_;
    HostError error_ = 0;
};

// A call that gives nothing but whether it worked.
template <> class [[nodiscard]] HostResult<void> {
public:
    HostResult() = default;
    HostResult(HostFailure failure) : error_(failure.error != 0 ? failure.error : EIO) {}

    bool ok() const { return error_ == 0; }
    HostError error() const { return error_; }

private:
    HostError error_ = 0;
};

using HostStatus = HostResult<void>;

} // namespace console
