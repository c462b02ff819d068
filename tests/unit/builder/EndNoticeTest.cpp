/*
 * Checks the one-line notice about the outcome of a session: its text, and whether it belongs on
 * standard output or standard error. The first test hands parts and a saved path straight to
 * builder::endNotice. The second plays whole sessions through the designer and hands over the
 * prompt and the path they leave behind, so it also checks that the path is set only by a save
 * that was completed.
 */
#include "builder/EndNotice.hpp"
#include "DesignerFixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using builder::EndNotice;
using builder::NoticeStream;
using testing_support::exitOf;
using Operation = testing_support::FakeFileSystem::Operation;

// Stores the parts in order, as the menu would. The result of store() is not looked at, so a case
// must stay within the capacity of 100 parts; the longest here has 62.
builder::PromptParts partsOf(const std::vector<std::string> &parts) {
    builder::PromptParts prompt;
    for (const std::string &part : parts) {
        prompt.store(part);
    }
    return prompt;
}

struct NoticeCase {
    const char *name;
    std::vector<std::string> parts;
    std::optional<std::string> savedHostPath;
    std::optional<NoticeStream> stream; // none: no notice
    // Compared only when a notice is expected.
    std::string text;
};

TEST(EndNoticeTest, SaysWhereTheFileWentOrWhatWasNotSaved) {
    // Control characters are shown as a caret and a letter, 01 as ^A and 1B as ^[, and code page
    // bytes become UTF-8, 82 turning into the two bytes of é. In the line of 131 characters, 7 +
    // 60 x 2 = 127 are run, so the last two "$g" are lost. The path with \x1b is split into two
    // literals because the b after it would be read as part of the hexadecimal number.
    const NoticeCase cases[] = {
        {"nothing chosen", {}, std::nullopt, std::nullopt, ""},
        {"not saved",
         {"$p", "$g"},
         std::nullopt,
         NoticeStream::standardError,
         "not saved: PROMPT $p$g"},
        {"controls and code page characters",
         {"$e[1;33m", "caf\x82\x01", "\x1b"},
         std::nullopt,
         NoticeStream::standardError,
         "not saved: PROMPT $e[1;33mcaf\xc3\xa9^A^["},
        {"saved",
         {"$p"},
         "/home/user/dos/AUTOEXEC.BAT",
         NoticeStream::standardOutput,
         "saved to /home/user/dos/AUTOEXEC.BAT"},
        {"saved to a folder with a control character",
         {"$p"},
         "/tmp/a\x1b"
         "b/P.BAT",
         NoticeStream::standardOutput,
         "saved to /tmp/a^[b/P.BAT"},
        // "PROMPT " and 62 x "$g": 131 characters, of which MS-DOS 6.22 runs 127.
        {"saved past what MS-DOS runs", std::vector<std::string>(62, "$g"), "/d/A.BAT",
         NoticeStream::standardOutput,
         "saved to /d/A.BAT; the line has 131 characters and MS-DOS 6.22 runs only the first "
         "127, up to \"$g$g$g$g$g$g\", losing \"$g$g\" on"},
        // 7 + 120: run whole.
        {"saved as long as MS-DOS runs", std::vector<std::string>(60, "$g"), "/d/A.BAT",
         NoticeStream::standardOutput, "saved to /d/A.BAT"},
    };
    for (const NoticeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EndNotice> notice =
            builder::endNotice(partsOf(c.parts), c.savedHostPath);
        // Must stop the test on a mismatch: the lines below read c.stream, which is empty when no
        // notice is expected.
        ASSERT_EQ(notice.has_value(), c.stream.has_value());
        if (notice) {
            EXPECT_EQ(notice->stream, *c.stream);
            EXPECT_EQ(notice->text, c.text);
        }
    }
}

// Whole sessions, ended every way a session with parts can end: the notice says where the
// file went only when the save worked.
struct SessionCase {
    const char *name;
    // Runs after the parts are chosen and before X is pressed: it queues the answers, and may plan
    // a fault or a hang-up.
    std::function<void(testing_support::DesignerFixture &)> script;
    std::optional<std::string> savedHostPath;
};

TEST(EndNoticeTest, OnlyASaveThatWorkedCountsAsSaved) {
    // The write fault is planned for the first write only, so that the later close succeeds; a
    // path recorded on the strength of that close would show up here as a false "saved to".
    const SessionCase cases[] = {
        {"new file",
         [](auto &f) {
             f.terminal.type("P");
             f.terminal.typeText("test.bat\r");
             f.terminal.type("q");
         },
         "/TEST.BAT"},
        {"appended",
         [](auto &f) {
             f.terminal.type("\r");
             f.terminal.type("q");
         },
         "/AUTOEXEC.BAT"},
        {"break key at the question", [](auto &f) { f.terminal.typeBreak(); }, std::nullopt},
        {"break key in the file name",
         [](auto &f) {
             f.terminal.type("P");
             f.terminal.typeText("TE");
             f.terminal.typeBreak();
         },
         std::nullopt},
        {"a name DOS refuses",
         [](auto &f) {
             f.terminal.type("P");
             f.terminal.typeText("COLOURFUL.BAT\r");
         },
         std::nullopt},
        // The ending closes the file once more, and that close works: the line is still cut.
        {"a write fault, then a close at the end that works",
         [](auto &f) {
             f.fileSystem.plan(Operation::write, {.error = EIO, .first = 0, .times = 1});
             f.terminal.type("P");
             f.terminal.typeText("test.bat\r");
         },
         std::nullopt},
        {"hang-up at the question", [](auto &f) { f.terminal.reportEnding(SIGHUP); }, std::nullopt},
    };
    for (const SessionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that files, planned faults and typed keys do not reach
        // the next one.
        testing_support::DesignerFixture f;
        f.press("TO");
        c.script(f);
        // The exit is caught but its status is not compared, since these sessions end in different
        // ways.
        exitOf(f.console, [&] { f.press("X"); });
        const std::optional<EndNotice> notice =
            builder::endNotice(f.state().prompt, f.files.savedHostPath());
        // T and O have stored two parts, so there is something to report however the session
        // ended.
        ASSERT_TRUE(notice.has_value());
        if (c.savedHostPath) {
            EXPECT_EQ(notice->stream, NoticeStream::standardOutput);
            EXPECT_EQ(notice->text, "saved to " + *c.savedHostPath);
        } else {
            EXPECT_EQ(notice->stream, NoticeStream::standardError);
            EXPECT_EQ(notice->text, "not saved: PROMPT $p$g");
        }
    }
}

} // namespace
