#include "ConsoleFixture.hpp"
#include "FakeClock.hpp"
#include "FakeFileSystem.hpp"
#include "OpenedDrive.hpp"
#include "builder/Designer.hpp"
#include "console/Console.hpp"
#include "console/files/TextFiles.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <optional>
#include <string>

namespace {

using testing_support::Bytes;
using testing_support::bytesOf;
using testing_support::FakeClock;
using testing_support::FakeFileSystem;
using testing_support::inWholeRecords;

constexpr int exitAfterHangUp = console::exitAfterSignalBase + SIGHUP;

// A terminal that hangs up after a number of calls: from then on it reports the hang-up
// as its ending signal as the real one does, shows nothing and never waits. Before that, every key
// is typed ahead.
class HangingUpTerminal final : public console::Terminal {
public:
    HangingUpTerminal(std::string keys, int callsBeforeHangUp)
        : keys_(keys.begin(), keys.end()), callsLeft_(callsBeforeHangUp) {}

    void show(const console::Screen &) override { call(); }
    std::optional<int> endingSignal() const override {
        return hungUp() ? std::optional<int>(SIGHUP) : std::nullopt;
    }
    void takeKeys(console::KeyQueue &queue) override {
        if (!call()) {
            return;
        }
        while (!keys_.empty()) {
            queue.push(console::KeyText(1, keys_.front()));
            keys_.pop_front();
        }
    }
    void waitForInput(std::optional<console::TimePoint>) override {
        if (!call()) {
            return;
        }
        // Every key has been typed ahead; a wait for more would never end.
        throw std::logic_error("waited for a key that never comes");
    }
    void sound(const console::Tone &) override { call(); }

    bool hungUp() const { return callsLeft_ < 0; }

private:
    // Whether the terminal is still there for this call.
    bool call() { return --callsLeft_ >= 0; }

    std::deque<char> keys_;
    int callsLeft_;
};

struct Ending {
    bool hungUp;
    int status;
};

// The whole program on a terminal that hangs up after the given number of calls, or never
// when the number is large enough.
Ending runHangingUpAfter(FakeFileSystem &fileSystem, const std::string &keys, int calls) {
    FakeClock clock;
    HangingUpTerminal terminal(keys, calls);
    console::Console console(terminal, clock);
    const console::DosDrive drive = testing_support::openedDrive(fileSystem, "/");
    console::TextFiles files(console, console, drive);
    console.setFileCloser([&files] { files.closeOrUndo(); });
    builder::Designer designer(console, files);
    try {
        const console::ProgramExit exit = testing_support::exitOf(console, [&] { designer.run(); });
        return {terminal.hungUp(), exit.status()};
    } catch (const std::logic_error &) {
        // The closing screen waits for a key after the script: the saving is over.
        return {terminal.hungUp(), -1};
    }
    return {terminal.hungUp(), -1};
}

struct SavingCase {
    const char *name;
    std::string keys;
    std::string path;
    std::optional<Bytes> before; // the file's bytes before the program starts
    Bytes saved;                 // and after a saving that is not interrupted
};

void PrintTo(const SavingCase &saving, std::ostream *out) {
    *out << saving.name;
}

class HangUpWhileSavingTest : public ::testing::TestWithParam<SavingCase> {};

// Whenever the terminal goes away, from the first call to the last, the program ends with the
// hang-up's status, no file is left open, and the file is either as it was or completely
// saved.
TEST_P(HangUpWhileSavingTest, LeavesTheFileAsItWasOrCompletelySaved) {
    const SavingCase &saving = GetParam();
    bool sawUntouched = false;
    bool sawSaved = false;
    for (int calls = 0;; ++calls) {
        SCOPED_TRACE("hang-up after " + std::to_string(calls) + " calls");
        FakeFileSystem fileSystem;
        if (saving.before) {
            fileSystem.addFile(saving.path, *saving.before);
        }
        const Ending ending = runHangingUpAfter(fileSystem, saving.keys, calls);
        EXPECT_EQ(fileSystem.openHandles(), 0u);
        if (!ending.hungUp) {
            // Never hung up: the run went to the closing screen and the sweep is complete.
            ASSERT_TRUE(fileSystem.hasFile(saving.path));
            EXPECT_EQ(fileSystem.bytes(saving.path), saving.saved);
            break;
        }
        EXPECT_EQ(ending.status, exitAfterHangUp);
        if (fileSystem.hasFile(saving.path) &&
            (!saving.before || fileSystem.bytes(saving.path) != *saving.before)) {
            ASSERT_EQ(fileSystem.bytes(saving.path), saving.saved);
            sawSaved = true;
        } else {
            ASSERT_EQ(fileSystem.hasFile(saving.path), saving.before.has_value());
            sawUntouched = true;
        }
    }
    // The sweep went from before the saving to after it.
    EXPECT_TRUE(sawUntouched);
    EXPECT_TRUE(sawSaved);
}

INSTANTIATE_TEST_SUITE_P(
    Savings, HangUpWhileSavingTest,
    ::testing::Values(SavingCase{"NewFile", "toxpSAVED.BAT\r", "/SAVED.BAT", std::nullopt,
                                 inWholeRecords(bytesOf("PROMPT $p$g\x1a"))},
                      SavingCase{"ReplacedFile", "toxpSAVED.BAT\r", "/SAVED.BAT",
                                 bytesOf("old text\r\n"),
                                 inWholeRecords(bytesOf("PROMPT $p$g\x1a"))},
                      SavingCase{"AppendedToAutoexec", "tox\r", "/AUTOEXEC.BAT",
                                 bytesOf("@ECHO OFF\r\n\x1a"),
                                 inWholeRecords(bytesOf("@ECHO OFF\r\n   \r\nPROMPT $p$g\x1a"))}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
