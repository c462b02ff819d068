/*
 * Checks the naming rules of the DOS drive in two stages. First the parser alone turns a typed
 * name into upper-case parts or an error code, without any file system. Then a drive opened on a
 * host directory matches such parts to real entries, giving an absolute host path and whether a
 * file is there, or an error. Small helpers fold each result into one comparable value, so that a
 * table can hold successes and errors side by side. The host cases share a fixture that builds a
 * fresh tree of files, directories and links for each test, and the last test uses a fake file
 * system instead.
 */
#include "console/files/DosNames.hpp"
#include "FakeFileSystem.hpp"
#include "FileBytes.hpp"
#include "OpenedDrive.hpp"
#include "SpecialEntries.hpp"
#include "TemporaryDirectory.hpp"
#include "console/files/DosDrive.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <variant>

namespace {

using console::DosDrive;
using console::DosPath;
using console::ErrorCode;
using console::HostFile;
using console::parseDosName;

namespace fs = std::filesystem;

using testing_support::TemporaryDirectory;
using testing_support::writeFile;

// Puts the separator before each part but the first, so DOS, SUB, FILE becomes DOS\SUB\FILE with
// no backslash at either end. An empty path gives an empty string.
std::string joinedParts(const DosPath &parts) {
    std::string joined;
    for (const auto &part : parts) {
        joined += (joined.empty() ? "" : "\\") + part;
    }
    return joined;
}

// What a DOS name gives: its parts joined by backslashes, or the error.
using Parsed = std::variant<std::string, ErrorCode>;

// Error and path come back in the same variant type, so one equality check covers both: an
// expected path fails against an error and the other way round.
Parsed parsed(std::string_view name) {
    const auto result = parseDosName(name);
    if (const auto *error = std::get_if<ErrorCode>(&result)) {
        return *error;
    }
    return joinedParts(std::get<DosPath>(result));
}

// Short names for the codes the tables expect: a malformed or reserved name, a drive other than
// C:, and a well-formed name that cannot lead to a usable file.
constexpr ErrorCode badName = ErrorCode::badFileNumber;
constexpr ErrorCode notReady = ErrorCode::diskNotReady;
constexpr ErrorCode cannotCreate = ErrorCode::tooManyFiles;

struct ParseCase {
    std::string name;
    Parsed expected;
};

// Both slashes separate parts, C: may precede the name with or without a slash, and a lone
// trailing dot is dropped. COM5, LPT4, NULL, CLOCK and CLOCK$$ only resemble device names and stay
// ordinary files. A ".." removes the part before it, so dos\..\new leaves just NEW.
TEST(DosNameParts, FollowDosSpelling) {
    const ParseCase cases[] = {
        {"AUTOEXEC.BAT", "AUTOEXEC.BAT"},
        {"\\autoexec.bat", "AUTOEXEC.BAT"},
        {"c:\\Autoexec.Bat", "AUTOEXEC.BAT"},
        {"C:autoexec.bat", "AUTOEXEC.BAT"},
        {"/dos/readme.txt", "DOS\\README.TXT"},
        {"dos\\sub/file", "DOS\\SUB\\FILE"},
        {"abcdefgh.ext", "ABCDEFGH.EXT"},
        {"FOO.", "FOO"},
        {"{a}-b_c.~$!", "{A}-B_C.~$!"},
        {"COM5", "COM5"},
        {"LPT4.TXT", "LPT4.TXT"},
        {"CONFIG.SYS", "CONFIG.SYS"},
        {"NULL", "NULL"},
        {"CLOCK", "CLOCK"},
        {"CLOCK$$", "CLOCK$$"},
        {"dos\\..\\new", "NEW"},
        {".\\a", "A"},
        {"a\\.\\b", "A\\B"},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parsed(name), expected);
    }
}

// At the root a ".." has nothing to remove and is ignored. In dos\..\..\..\x the first one removes
// DOS, the next two do nothing, and X remains. The host's own absolute paths are read as names
// below the drive's root; .profile fails because nothing stands before its dot.
TEST(DosNameParts, NeverClimbAboveTheRoot) {
    const ParseCase cases[] = {
        {"..\\..\\NEW", "NEW"},
        {"\\..\\AUTOEXEC.BAT", "AUTOEXEC.BAT"},
        {"C:\\..\\..\\etc\\shadow", "ETC\\SHADOW"},
        {"dos\\..\\..\\..\\x", "X"},
        {"/etc/passwd", "ETC\\PASSWD"},
        {"/home/user/.profile", badName},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parsed(name), expected);
    }
}

TEST(DosNameParts, UnusableNamesAreBadFileNumbers) {
    // The name with a NUL inside is built with an explicit length, as a plain literal would end at
    // the NUL and test just "A". The literal after \x01 is split because B is a hex digit and
    // would otherwise join the escape.
    const std::string names[] = {
        "", "C:", "c:\\", "\\", "DOS\\", "DOS\\\\FOO", "//etc", ".", "..", "DOS\\..", "...", ".BAT",
        "A.B.C", "   ", "   .BAT", "A\"B", "A*B", "A+B", "A,B", "AB:C", "1:FOO", "A;B", "A<B",
        "A=B", "A>B", "A?B", "A[B", "A]B", "A|B", std::string("A\0B", 3),
        "A\x01"
        "B",
        "TAB\tX", "\x1F", "CAF\x82.BAT", "\xFF", "CON", "con.txt", "Prn.Bat", "AUX", "NUL.X",
        "COM1", "com4.bat", "LPT1", "LPT3.TXT", "CON .TXT", "NUL\\FOO", "DOS\\CON", "CLOCK$",
        "clock$.txt", "DOS\\Clock$",
        // Longer than 8.3: refused, never cut to another file's name.
        "AUTOEXEC1.BAT", "ABCDEFGHIJ.BAT", "LONGFILENAME.TEXT", "a.extension", "AUTOEXEC.BATS",
        "ABCDEFG IJ", "ABCDEFGH.B  C", "LONGDIRECTORY\\FILE", "DOS\\LONGFILENAME",
        "DIRECTORY\\..\\FILE",
        // A blank anywhere: COMMAND.COM could not run the file.
        "A B.BAT", " A.BAT", "A.BAT ", "A .BAT", "A. BAT", "ABCDEFGH   .BA   ", "TAB     .BAT",
        "DOS\\MY DIR\\A.BAT",
        // The name is checked before the drive.
        "D:\x01", "D:CON", "z:"};
    for (const auto &name : names) {
        SCOPED_TRACE(name);
        // The expected code is wrapped because a variant compares only with the same variant type,
        // not with a bare alternative.
        EXPECT_EQ(parsed(name), Parsed(badName));
    }
}

// These names are well formed, so the drive letter decides, in either case. Bare "z:" is in the
// table of bad names instead, since no file name follows it.
TEST(DosNameParts, OtherDrivesAreNotReady) {
    for (const char *name : {"D:\\FOO", "a:foo.bat", "Z:X", "d:\\..\\foo"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parsed(name), Parsed(notReady));
    }
}

// Where a name leads on the host: a path relative to the drive's root and whether something
// is there, or the error.
struct Host {
    std::string relative;
    bool exists;

    // The variant's own equality needs this to compare two results that both hold a host path.
    bool operator==(const Host &) const = default;
};
using Resolved = std::variant<Host, ErrorCode>;

// Lets a failed check print a readable result instead of raw bytes. It is found through Host, a
// template argument of the variant that lives in this namespace.
std::ostream &operator<<(std::ostream &out, const Resolved &resolved) {
    if (const auto *host = std::get_if<Host>(&resolved)) {
        return out << host->relative << (host->exists ? " (exists)" : " (new)");
    }
    return out << "error " << static_cast<int>(std::get<ErrorCode>(resolved));
}

// Drive C: is the directory C inside a temporary directory, with files and links beside it
// that no name may reach.
class DosDriveOnHost : public ::testing::Test {
protected:
    // Each directory is made before anything is written into it. The pairs dup.txt and DUP.TXT,
    // and mixed.txt and Mixed.Txt, need a host file system that distinguishes case; elsewhere the
    // second write would replace the first. The links cover relative and absolute targets, inside
    // and outside the drive, a device and a missing file.
    DosDriveOnHost() {
        fs::create_directory(root);
        writeFile(base.path() / "PARENT.TXT", "beside the drive");
        writeFile(root / "autoexec.bat", "ECHO OFF\r\n");
        fs::create_directory(root / "DOS");
        writeFile(root / "DOS" / "Readme.txt", "read me");
        fs::create_directory(root / "games");
        writeFile(root / "dup.txt", "lower");
        writeFile(root / "DUP.TXT", "upper");
        writeFile(root / "mixed.txt", "lower");
        writeFile(root / "Mixed.Txt", "mixed");
        fs::create_directory(outside);
        writeFile(outside / "secret.txt", "secret");
        fs::create_directory_symlink(outside, root / "OUTDIR");
        fs::create_symlink(outside / "secret.txt", root / "SECRET.LNK");
        fs::create_directory_symlink("..", root / "UP");
        fs::create_symlink("../PARENT.TXT", root / "PARENT.LNK");
        fs::create_symlink("/dev/full", root / "DEVFULL");
        fs::create_symlink("NOWHERE.TXT", root / "DANGLING");
        fs::create_symlink("autoexec.bat", root / "INSIDE.LNK");
        fs::create_directory_symlink(root / "DOS", root / "DOSLINK");
    }

    // The path is made relative by its text alone, without reading the disk, so this also works
    // for files that do not exist yet, and links are not resolved away. A path outside the drive
    // would show up with a leading ".." and fail the comparison.
    Resolved resolved(const DosDrive &onDrive, std::string_view name) const {
        const auto result = onDrive.hostFile(name);
        if (const auto *error = std::get_if<ErrorCode>(&result)) {
            return *error;
        }
        const HostFile &file = std::get<HostFile>(result);
        EXPECT_TRUE(fs::path(file.path).is_absolute()) << file.path;
        return Host{fs::path(file.path).lexically_relative(root).string(), file.exists};
    }

    // Must stay declared before the two paths below, whose initialisers read it.
    TemporaryDirectory base;
    const fs::path root = base.path() / "C";
    const fs::path outside = base.path() / "outside";
    console::PosixFileSystem fileSystem;
};

struct ResolveCase {
    std::string name;
    Resolved expected;
};

TEST_F(DosDriveOnHost, NamesLeadToHostFilesInsideTheDrive) {
    const DosDrive onDrive = testing_support::openedDrive(fileSystem, root.string());
    const ResolveCase cases[] = {
        {"\\AUTOEXEC.BAT", Host{"autoexec.bat", true}},
        {"autoexec.bat", Host{"autoexec.bat", true}},
        {"C:\\DOS\\README.TXT", Host{"DOS/Readme.txt", true}},
        {"dos\\new.txt", Host{"DOS/NEW.TXT", false}},
        {"GAMES\\Save.dat", Host{"games/SAVE.DAT", false}},
        {"new.bat", Host{"NEW.BAT", false}},
        {"autoexec1.bat", badName},
        {"longfilename.text", badName},
        {"dup.txt", Host{"DUP.TXT", true}},
        {"MIXED.TXT", Host{"Mixed.Txt", true}},
        {"..\\..\\AUTOEXEC.BAT", Host{"autoexec.bat", true}},
        {"..\\PARENT.TXT", Host{"PARENT.TXT", false}},
        {"DOS\\..\\..\\NEW.BAT", Host{"NEW.BAT", false}},
        // No link is followed, not even one that stays inside the drive.
        {"INSIDE.LNK", cannotCreate},
        {"DOSLINK\\README.TXT", cannotCreate},
        {"DOSLINK\\NEW", cannotCreate},
        {"/etc/passwd", cannotCreate},
        {"\\tmp\\x", cannotCreate},
        {"DOS", cannotCreate},
        {"games", cannotCreate},
        {"NOWHERE\\FILE", cannotCreate},
        {"AUTOEXEC.BAT\\FILE", cannotCreate},
        {"OUTDIR\\SECRET.TXT", cannotCreate},
        {"OUTDIR\\NEW", cannotCreate},
        {"SECRET.LNK", cannotCreate},
        {"UP\\X", cannotCreate},
        {"UP\\PARENT.TXT", cannotCreate},
        {"PARENT.LNK", cannotCreate},
        {"DEVFULL", cannotCreate},
        {"DANGLING", cannotCreate},
        {"D:\\AUTOEXEC.BAT", notReady},
        {"CON", badName},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(resolved(onDrive, name), expected);
    }
}

class SpecialEntryOnHostDrive
    : public DosDriveOnHost,
      public ::testing::WithParamInterface<testing_support::SpecialEntry> {};

// Runs once for each kind of special entry, reached by its own name, through a link, and as if it
// were a directory.
TEST_P(SpecialEntryOnHostDrive, IsNoFile) {
    using testing_support::SpecialEntry;
    const SpecialEntry entry = GetParam();
    const DosDrive onDrive = testing_support::openedDrive(fileSystem, root.string());
    // The link may be made before its target exists, since a symbolic link just stores the text of
    // the path.
    fs::create_symlink("special", root / "SPECIAL.LNK");
    const fs::path path = root / "special";
    // Only the device node may fail to be made, and then the test is skipped. Failure for any
    // other kind fails the test.
    if (!testing_support::makeSpecialEntry(path, entry)) {
        ASSERT_EQ(entry, SpecialEntry::nullDevice) << "cannot be made here";
        GTEST_SKIP() << testing_support::deviceNodeNeedsRoot;
    }
    for (const char *name : {"SPECIAL", "special.lnk", "SPECIAL\\FILE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(resolved(onDrive, name), Resolved(cannotCreate));
    }
    // The lookups must leave the entry as it was, neither removed nor replaced by a file.
    EXPECT_TRUE(testing_support::isSpecialEntry(path, entry));
}

INSTANTIATE_TEST_SUITE_P(OnlyRegularFilesAreFiles, SpecialEntryOnHostDrive,
                         testing_support::everySpecialEntry, testing_support::testNameOf);

TEST_F(DosDriveOnHost, TheRootMayBeGivenInAnySpelling) {
    // The last spelling passes through a link to DOS and back up, which ends at the root again.
    // Links are thus accepted in the path that opens the drive, though names looked up on it may
    // not use them.
    const std::string spellings[] = {root.string() + "/", root.string() + "/DOS/..",
                                     (root / "DOSLINK" / "..").string()};
    for (const auto &spelling : spellings) {
        SCOPED_TRACE(spelling);
        const DosDrive onDrive = testing_support::openedDrive(fileSystem, spelling);
        EXPECT_EQ(resolved(onDrive, "\\AUTOEXEC.BAT"), Resolved(Host{"autoexec.bat", true}));
        EXPECT_EQ(resolved(onDrive, "..\\PARENT.TXT"), Resolved(Host{"PARENT.TXT", false}));
    }
}

// Looking up a new name only reports where the file would go; neither the file nor a missing
// directory may appear on disk.
TEST_F(DosDriveOnHost, ResolvingTouchesNothing) {
    const DosDrive onDrive = testing_support::openedDrive(fileSystem, root.string());
    for (const char *name : {"NEW.BAT", "DOS\\NEW.TXT", "NOWHERE\\FILE", "D:\\X"}) {
        (void)onDrive.hostFile(name);
    }
    EXPECT_FALSE(fs::exists(root / "NEW.BAT"));
    EXPECT_FALSE(fs::exists(root / "DOS" / "NEW.TXT"));
    EXPECT_FALSE(fs::exists(root / "NOWHERE"));
}

// With "/" as the root, adding a separator blindly would give //autoexec.bat. Both an existing
// file and a new one in a subdirectory are checked, on a fake file system so that the host's real
// root is not involved.
TEST(DosDriveAtHostRoot, PathsHaveSingleSlashes) {
    testing_support::FakeFileSystem fileSystem;
    fileSystem.addFile("/autoexec.bat");
    fileSystem.addDirectory("/dos");
    const DosDrive onDrive = testing_support::openedDrive(fileSystem, "/");
    const auto existing = onDrive.hostFile("\\AUTOEXEC.BAT");
    ASSERT_TRUE(std::holds_alternative<HostFile>(existing));
    EXPECT_EQ(std::get<HostFile>(existing).path, "/autoexec.bat");
    const auto created = onDrive.hostFile("dos\\new.txt");
    ASSERT_TRUE(std::holds_alternative<HostFile>(created));
    EXPECT_EQ(std::get<HostFile>(created).path, "/dos/NEW.TXT");
    EXPECT_FALSE(std::get<HostFile>(created).exists);
}

} // namespace
