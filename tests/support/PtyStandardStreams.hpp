#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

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
    // Sends the bytes as the terminal's keyboard does; returns once all of them are sent.
    void type(std::string_view bytes);
    // Everything written to the terminal and not yet taken.
    std::string written();
    // Waits until what was written holds the marker; gives what came before it, and takes
    // both.
    std::string takeWrittenUpTo(std::string_view marker);

private:
    void readMaster();

    int master_ = -1;
    int slave_ = -1;
    int savedInput_ = -1;
    int savedOutput_ = -1;
    std::string savedTerm_;
    bool hadTerm_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string written_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

} // namespace testing_support
