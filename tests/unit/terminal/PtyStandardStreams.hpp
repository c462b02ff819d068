#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace terminal_test {

// A pseudo-terminal in place of this process's standard input and output while it exists,
// with TERM set to the type given: what a terminal object made meanwhile writes is kept, and
// bytes can be typed at it. The process is in no session of the terminal's, so a resize sends
// it no SIGWINCH: resize() raises one.
class PtyStandardStreams {
public:
    PtyStandardStreams(int rows, int columns, const char *term);
    ~PtyStandardStreams();
    PtyStandardStreams(const PtyStandardStreams &) = delete;
    PtyStandardStreams &operator=(const PtyStandardStreams &) = delete;

    void resize(int rows, int columns);
    void type(const std::string &bytes);
    std::string written();

private:
    void readMaster();

    int master_ = -1;
    int slave_ = -1;
    int savedInput_ = -1;
    int savedOutput_ = -1;
    std::string savedTerm_;
    bool hadTerm_ = false;
    std::mutex mutex_;
    std::string written_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

} // namespace terminal_test
