#include "console/terminal/TerminalInput.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace console {

namespace {

// Esc is followed at once by the rest of a key's sequence; a short wait tells a lone Esc
// apart, unless the user has chosen a wait of their own (ESCDELAY, in milliseconds, as for
// every curses program).
constexpr auto defaultEscapeWait = std::chrono::milliseconds(25);
constexpr auto longestEscapeWait = std::chrono::milliseconds(10000);

// What one read takes from the terminal at most; the rest waits for the next.
constexpr std::size_t inputChunk = 4096;

Duration escapeWait() {
    const char *chosen = std::getenv("ESCDELAY");
    if (chosen == nullptr || *chosen == '\0') {
        return defaultEscapeWait;
    }
    char *end = nullptr;
    const long ms = std::strtol(chosen, &end, 10);
    if (*end != '\0' || ms < 0) {
        return defaultEscapeWait;
    }
    return std::min<Duration>(std::chrono::milliseconds(ms), longestEscapeWait);
}

constexpr std::string_view lineFeed = "\n";
constexpr std::string_view lineFeedEnterType = "alacritty";

} // namespace

KeyDecoderSettings decoderSettingsOf(const TerminalDescription &description,
                                     CharacterSet characterSet) {
    KeyDecoderSettings settings;
    settings.lineFeedIsEnter =
        description.keypadEnter == lineFeed || description.type.starts_with(lineFeedEnterType);
    settings.characterSet = characterSet;
    return settings;
}

TerminalInput::TerminalInput(const Clock &clock, const TerminalDescription &description,
                             CharacterSet characterSet)
    : clock_(clock),
      decoder_(escapeWait(), description.keys, decoderSettingsOf(description, characterSet)) {}

bool TerminalInput::readOnce(int fd) {
    char bytes[inputChunk];
    while (true) {
        pollfd input{fd, POLLIN, 0};
        const int ready = poll(&input, 1, 0);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || !(input.revents & (POLLIN | POLLHUP | POLLERR))) {
            return true;
        }
        const ssize_t count = read(fd, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        const auto keys =
            decoder_.decode(std::string_view(bytes, static_cast<std::size_t>(count)), clock_.now());
        arrived_.insert(arrived_.end(), keys.begin(), keys.end());
        return true;
    }
}

void TerminalInput::expireHeld() {
    const auto held = decoder_.expire(clock_.now());
    arrived_.insert(arrived_.end(), held.begin(), held.end());
}

void TerminalInput::deliverTo(KeyQueue &queue) {
    deliver(arrived_, queue);
    arrived_.clear();
}

} // namespace console
