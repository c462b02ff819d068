#pragma once

#include "ConsoleFixture.hpp"
#include "FakeFileSystem.hpp"
#include "OpenedDrive.hpp"
#include "builder/Designer.hpp"
#include "builder/MenuPanel.hpp"

#include <string_view>

namespace testing_support {

// The designer after start-up, on a scripted keyboard, designing for the DOS.
struct DesignerFixture : ConsoleFixture {
    explicit DesignerFixture(const dosprompt::DosModel &dos = dosprompt::msDos)
        : designer{console, files, nullptr, dos} {
        console.setFileCloser([this] { files.closeOrUndo(); });
        designer.startUp();
    }

    // Each character of the text as one key, handled as the main loop handles it.
    void press(std::string_view keys) {
        for (const char key : keys) {
            designer.handleKey(console::KeyText(1, key));
        }
    }
    void pressCode(int code) {
        designer.handleKey(console::ordinaryKey(static_cast<unsigned char>(code)));
    }
    const builder::DesignerState &state() const { return designer.state(); }
    const console::Screen &screen() const { return console.screen(); }

    FakeFileSystem fileSystem;
    console::DosDrive drive = openedDrive(fileSystem, "/");
    console::TextFiles files{console, console, drive};
    builder::Designer designer;
};

} // namespace testing_support
