/*
 * Builds the byte strings that ring the terminal's bell, leaving it to the caller to send them. On
 * the Linux console sound() also sets pitch and length and notes this in changed_, which lets
 * restore() hand out the reset once and then stay empty until the next tone.
 */
#include "console/terminal/Bell.hpp"

#include <chrono>
#include <string_view>

namespace console {

namespace {

// Without a value, the Linux console takes its own bell pitch and length again.
constexpr std::string_view linuxBellReset = "\033[10]\033[11]";

} // namespace

Bell::Bell(const TerminalDescription &description, bool linuxConsole)
    : bell_(description.audibleBell.empty() ? description.visibleBell : description.audibleBell),
      linuxConsole_(linuxConsole) {}

std::string Bell::sound(const Tone &tone) {
    std::string out;
    if (linuxConsole_) {
        // Rounds to the nearest whole millisecond, so a length of 54.6 ms goes out as 55.
        const auto lengthMs = std::chrono::round<std::chrono::milliseconds>(tone.length).count();
        out += "\033[10;" + std::to_string(tone.frequencyHz) + "]\033[11;" +
               std::to_string(lengthMs) + "]";
        changed_ = true;
    }
    out += bell_;
    return out;
}

std::string Bell::restore() {
    if (!changed_) {
        return {};
    }
    changed_ = false;
    return std::string(linuxBellReset);
}

std::string Bell::restoreAlways() const {
    return linuxConsole_ ? std::string(linuxBellReset) : std::string();
}

} // namespace console
