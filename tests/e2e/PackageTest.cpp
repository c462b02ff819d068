#include "ProgramRun.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using e2e::ProgramRun;
using e2e::runCommand;

std::string contentOf(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

fs::path manualSource() {
    return fs::path(E2E_EXPECTED_DIR).parent_path().parent_path().parent_path() / "doc" /
           "prompt-designer.1";
}

bool onPath(const std::string &program) {
    return runCommand({"sh", "-c", "command -v " + program}).status == 0;
}

// An install of the build into a staging directory (DESTDIR), as a package build makes it;
// nothing outside the directory is touched.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "prompt-designer-install-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        staging = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    }

    ProgramRun install() {
        const fs::path buildDirectory = fs::path(PROMPT_DESIGNER_BINARY).parent_path();
        return runCommand({"env", "DESTDIR=" + staging.string(), "cmake", "--install",
                           buildDirectory.string(), "--prefix", "/usr"});
    }

    fs::path staging;
};

TEST_F(InstallTest, PutsTheProgramInBinAndTheManualInManSection1AndNothingElse) {
    const ProgramRun run = install();
    ASSERT_EQ(run.status, 0) << run.standardOutput << run.standardError;

    std::set<std::string> installed;
    for (const auto &entry : fs::recursive_directory_iterator(staging)) {
        if (!entry.is_directory()) {
            installed.insert(fs::relative(entry.path(), staging).string());
        }
    }
    EXPECT_EQ(installed, (std::set<std::string>{"usr/bin/prompt-designer",
                                                "usr/share/man/man1/prompt-designer.1"}));

    const fs::path program = staging / "usr/bin/prompt-designer";
    EXPECT_NE(fs::status(program).permissions() & fs::perms::others_exec, fs::perms::none);
    const ProgramRun version = runCommand({program.string(), "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.standardOutput, "prompt-designer 1.0.0\n");

    const fs::path manual = staging / "usr/share/man/man1/prompt-designer.1";
    EXPECT_EQ(contentOf(manual), contentOf(manualSource()));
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
