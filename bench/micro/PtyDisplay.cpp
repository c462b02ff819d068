/*
 * Draws on a pseudo-terminal and cuts the output into frames: takeFrame sends a marker down stdout
 * behind the drawing, then collects what arrived up to it.
 */
#include "PtyDisplay.hpp"

#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace bench {

namespace {

// Written after each frame to tell where it ends; the terminal code never writes an application
// program command string.
constexpr std::string_view frameEnd = "\033_bench-frame-end\033\\";

} // namespace

PtyDisplay::PtyDisplay(console::ColourChoice colours)
    : streams_(console::screenRows, console::screenColumns, "xterm-256color") {
    console::TerminalSettings settings;
    settings.colours = colours;
    terminal_ = std::make_unique<console::TerminfoTerminal>(clock_, settings);
}

PtyDisplay::~PtyDisplay() {
    // The typist's thread uses streams_, and destroying a std::thread that is still joinable would
    // end the process.
    finishTyping();
    terminal_->handBack(nullptr);
    terminal_.reset();
}

void PtyDisplay::draw(const console::Screen &screen) {
    terminal_->show(screen);
}

std::string PtyDisplay::takeFrame() {
    std::fwrite(frameEnd.data(), 1, frameEnd.size(), stdout);
    std::fflush(stdout);
    return streams_.takeWrittenUpTo(frameEnd);
}

void PtyDisplay::startTyping(std::string bytes) {
    // Assigning to a joinable std::thread would end the process too, so an earlier typist is
    // joined first.
    finishTyping();
    typist_ = std::thread([this, bytes = std::move(bytes)] { streams_.type(bytes); });
}

void PtyDisplay::finishTyping() {
    if (typist_.joinable()) {
        typist_.join();
    }
}

} // namespace bench
