#include "console/terminal/TooSmallNotice.hpp"

#include "console/terminal/ScreenLayout.hpp"

namespace console {

TooSmallNotice::TooSmallNotice(FrameWriter &frames, CursorLook &cursor, TerminalWindow &window)
    : frames_(frames), cursor_(cursor), window_(window) {}

void TooSmallNotice::show(bool shownAlready, const Write &write) {
    write(cursor_.hide());
    if (!shownAlready) {
        write(frames_.notice(tooSmallNotice, window_.rows(), window_.columns()));
    }
    write(window_.growRequest());
}

} // namespace console
