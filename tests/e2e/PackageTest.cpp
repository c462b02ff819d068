#include "ProgramRun.hpp"
#include "TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::ProgramRun;
using e2e::runCommand;

std::string contentOf(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

fs::path sourceDirectory() {
    return fs::path(E2E_EXPECTED_DIR).parent_path().parent_path().parent_path();
}

fs::path buildDirectory() {
    return fs::path(PROMPT_DESIGNER_BINARY).parent_path();
}

fs::path manualSource() {
    return sourceDirectory() / "doc" / "prompt-designer.1";
}

// What gzip makes of a file: a failed decompression gives an empty text and fails the
// comparison that uses it.
std::string gunzipped(const fs::path &path) {
    const ProgramRun run = runCommand({"gzip", "-d", "-c", path.string()});
    return run.status == 0 ? run.standardOutput : std::string();
}

bool onPath(const std::string &program) {
    return runCommand({"sh", "-c", "command -v " + program}).status == 0;
}

// A directory of its own for each test, removed after it.
class StagingTest : public ::testing::Test {
protected:
    testing_support::TemporaryDirectory directory{"staging"};
    const fs::path &staging = directory.path();
};

// An install of the build into a staging directory (DESTDIR), as a package build makes it;
// nothing outside the directory is touched.
class InstallTest : public StagingTest {
protected:
    ProgramRun install() {
        return runCommand({"env", "DESTDIR=" + staging.string(), "cmake", "--install",
                           buildDirectory().string(), "--prefix", "/usr"});
    }
};

TEST_F(InstallTest, PutsTheProgramTheGzippedManualTheChangelogAndTheLicenceInPlace) {
    const ProgramRun run = install();
    ASSERT_EQ(run.status, 0) << run.standardOutput << run.standardError;

    std::set<std::string> installed;
    for (const auto &entry : fs::recursive_directory_iterator(staging)) {
        if (!entry.is_directory()) {
            installed.insert(fs::relative(entry.path(), staging).string());
        }
    }
    EXPECT_EQ(installed, (std::set<std::string>{"usr/bin/prompt-designer",
                                                "usr/share/doc/prompt-designer/changelog.gz",
                                                "usr/share/doc/prompt-designer/copyright",
                                                "usr/share/lintian/overrides/prompt-designer",
                                                "usr/share/man/man1/prompt-designer.1.gz"}));

    const fs::path program = staging / "usr/bin/prompt-designer";
    EXPECT_NE(fs::status(program).permissions() & fs::perms::others_exec, fs::perms::none);
    const ProgramRun version = runCommand({program.string(), "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.standardOutput, "prompt-designer 1.0.0\n");

    EXPECT_EQ(gunzipped(staging / "usr/share/man/man1/prompt-designer.1.gz"),
              contentOf(manualSource()));
    EXPECT_EQ(gunzipped(staging / "usr/share/doc/prompt-designer/changelog.gz"),
              contentOf(sourceDirectory() / "doc" / "changelog"));
    EXPECT_EQ(contentOf(staging / "usr/share/doc/prompt-designer/copyright"),
              contentOf(sourceDirectory() / "LICENSE"));
}

// A new version needs its own entry at the top of the changelog.
TEST(ChangelogTest, NewestEntryIsTheProgramsVersion) {
    const std::string changelog = contentOf(sourceDirectory() / "doc" / "changelog");
    const std::string firstLine = changelog.substr(0, changelog.find('\n'));
    EXPECT_EQ(firstLine.rfind(std::string("prompt-designer (") + PROMPT_DESIGNER_VERSION + ") ", 0),
              0u)
        << firstLine;
}

// The Debian package that `make package` makes from this build, as Debian's own checker sees
// it: no error and no warning (a missing description, changelog or copyright file, a manual
// page that is not gzipped as Debian wants it).
class DebianPackageTest : public StagingTest {};

TEST_F(DebianPackageTest, LintianFindsNoErrorAndNoWarning) {
    for (const char *tool : {"cpack", "dpkg-shlibdeps", "file", "lintian"}) {
        if (!onPath(tool)) {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    const ProgramRun packaging =
        runCommand({"cpack", "--config", (buildDirectory() / "CPackConfig.cmake").string(), "-G",
                    "DEB", "-B", staging.string()});
    ASSERT_EQ(packaging.status, 0) << packaging.standardOutput << packaging.standardError;
    std::vector<fs::path> packages;
    for (const auto &entry : fs::directory_iterator(staging)) {
        if (entry.path().extension() == ".deb") {
            packages.push_back(entry.path());
        }
    }
    ASSERT_EQ(packages.size(), 1u) << packaging.standardOutput;

    const ProgramRun lint =
        runCommand({"lintian", "--fail-on", "error,warning", packages.front().string()});
    EXPECT_EQ(lint.status, 0) << lint.standardError;
    EXPECT_EQ(lint.standardOutput, "");
}

// The manual page as man shows it: formatted without a single warning from groff, with the
// usual sections.
TEST(ManualPageTest, FormatsCleanlyWithTheUsualSections) {
    if (!onPath("groff")) {
        GTEST_SKIP() << "groff is not installed";
    }
    const std::string source = manualSource().string();
    const ProgramRun warnings = runCommand({"groff", "-man", "-Tutf8", "-ww", "-z", source});
    EXPECT_EQ(warnings.status, 0);
    EXPECT_EQ(warnings.standardError, "");

    const ProgramRun page =
        runCommand({"groff", "-man", "-Tascii", "-P-c", "-P-b", "-P-u", source});
    ASSERT_EQ(page.status, 0);
    for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES",
                                "EXIT STATUS", "ENVIRONMENT"}) {
        EXPECT_NE(page.standardOutput.find(std::string("\n") + section + "\n"), std::string::npos)
            << section;
    }
    EXPECT_NE(page.standardOutput.find("prompt-designer - design a DOS PROMPT line"),
              std::string::npos);
}

} // namespace
