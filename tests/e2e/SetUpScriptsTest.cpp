#include "ProgramRun.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

// The scripts behind `./dev run` and `./dev test`, run against stand-ins for id, sudo,
// dpkg-query and apt-get that log every call, so that no package is installed.
namespace {

namespace fs = std::filesystem;
using e2e::ProgramRun;
using e2e::runCommand;

// Goes up three levels from E2E_EXPECTED_DIR: /r/a/b/c gives /r/scripts/name. A trailing slash in
// the macro would use up one of the three steps.
fs::path scriptPath(const char *name) {
    return fs::path(E2E_EXPECTED_DIR).parent_path().parent_path().parent_path() / "scripts" / name;
}

// A file that cannot be opened reads as an empty string, so a calls file that was never written
// compares equal to "".
std::string contentOf(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of its statement, so the script is complete before it
// is made executable. The owner's execute bit lets it be found through PATH.
void writeScript(const fs::path &path, const std::string &body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// A machine of its own: a bin directory that holds the stand-ins and links to the few real
// tools the scripts use, and nothing else, so that a missing sudo is really missing.
class SetUpScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "prompt-designer-setup-XXXXXX";
        // mkdtemp replaces the X's in place, so base can only be taken from pattern afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        base = pattern;
        fs::create_directory(bin());
        fs::create_directory(home());
        for (const char *tool :
             {"sh", "grep", "env", "pwd", "cat", "mkdir", "dirname", "basename"}) {
            const ProgramRun found = runCommand({"sh", "-c", std::string("command -v ") + tool});
            // Cut at the first newline, which would otherwise become part of the link's target.
            const std::string real =
                found.standardOutput.substr(0, found.standardOutput.find('\n'));
            fs::create_symlink(real, bin() / tool);
        }
        writeScript(bin() / "id", R"(case $1 in
-u) echo "$FAKE_UID" ;;
-un) echo tester ;;
-nG) echo "$FAKE_GROUPS" ;;
esac
)");
        // The package name has to be the third argument. With FAKE_INSTALLED "make g++", a query
        // for g++ matches on the second pass and exits 0, while cmake matches nothing and exits 1.
        // An empty list makes every package missing.
        writeScript(bin() / "dpkg-query", R"(for p in $FAKE_INSTALLED; do
    [ "$p" = "$3" ] && { echo "install ok installed"; exit 0; }
done
exit 1
)");
        // Only logs: FAKE_INSTALLED stays as it was, so a later run finds the same packages
        // missing again.
        writeScript(bin() / "apt-get", "echo \"apt-get $*\" >> \"$CALLS\"\n");
    }
    // GoogleTest calls this even when SetUp threw. The error code keeps a failed removal from
    // throwing.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    fs::path bin() const { return base / "bin"; }
    fs::path home() const { return base / "home"; }
    std::string calls() const { return contentOf(base / "calls"); }

    // sudo that runs a command only with -n and only when allowed to run without a password.
    void installSudo(bool withoutPassword) {
        // Logs before it decides, so refused calls are recorded too. After the shift drops -n,
        // "true" succeeds at once and any other command is executed, so an allowed apt-get leaves
        // two lines: sudo's, then its own.
        writeScript(bin() / "sudo", std::string("echo \"sudo $*\" >> \"$CALLS\"\n") +
                                        "[ \"$1\" = -n ] || exit 1\n" +
                                        (withoutPassword ? "" : "exit 1\n") +
                                        "shift\n[ \"$1\" = true ] && exit 0\nexec \"$@\"\n");
    }

    ProgramRun installDeps(const std::string &uid, const std::string &groups,
                           const std::vector<std::string> &arguments,
                           const std::string &installed = "") {
        // With -i nothing of the test's own environment reaches the script. The arguments are
        // appended after the script's path, so they are the script's and not those of sh.
        std::vector<std::string> command{"env",
                                         "-i",
                                         "PATH=" + bin().string(),
                                         "HOME=" + home().string(),
                                         "CALLS=" + (base / "calls").string(),
                                         "FAKE_UID=" + uid,
                                         "FAKE_GROUPS=" + groups,
                                         "FAKE_INSTALLED=" + installed,
                                         "sh",
                                         scriptPath("install-deps").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runCommand(command);
    }

    fs::path base;
};

// Without root, and without a sudo that may run unasked, nothing is installed and nobody is
// asked for a password: the missing packages are named and the status is 1.
TEST_F(SetUpScriptsTest, WithoutRootOrSudoRightsNamesTheMissingPackagesAndStops) {
    struct Case {
        const char *what;
        bool sudoInstalled;
        const char *groups;
        const char *expectedCalls;
    };
    const Case cases[] = {
        {"no sudo at all", false, "tester", ""},
        {"sudo that wants a password", true, "tester", "sudo -n true\n"},
        {"sudo group, but no terminal to ask on", true, "tester sudo", "sudo -n true\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left. Removing a file that does not exist is no error, so
        // the first pass works too.
        fs::remove(bin() / "sudo");
        fs::remove(base / "calls");
        if (c.sudoInstalled) {
            installSudo(false);
        }
        // With make and g++ present, the three other packages must be named, in this order.
        const ProgramRun run = installDeps("1000", c.groups, {"--for", "run"}, "make g++");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.standardError, "missing: cmake pkg-config libncurses-dev"))
            << run.standardError;
        EXPECT_TRUE(contains(run.standardError, "needs root")) << run.standardError;
        // The shell's own message for a command that does not exist: a script that called sudo
        // without checking for it would show it here.
        EXPECT_FALSE(contains(run.standardError, "not found")) << run.standardError;
        EXPECT_EQ(calls(), c.expectedCalls);
    }
}

TEST_F(SetUpScriptsTest, InstallsOnlyWhatIsMissingAsRootOrThroughSudoThatNeedsNoPassword) {
    installSudo(true);
    const ProgramRun asUser = installDeps("1000", "tester", {"hello"});
    EXPECT_EQ(asUser.status, 0) << asUser.standardError;
    EXPECT_EQ(calls(), "sudo -n true\n"
                       "sudo -n apt-get update -qq\n"
                       "apt-get update -qq\n"
                       "sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "
                       "--no-install-recommends hello\n"
                       "apt-get install -y -qq --no-install-recommends hello\n");

    fs::remove(base / "calls");
    // The sudo that needs no password is still in place, so a log without sudo lines shows that
    // root does not go through it.
    const ProgramRun asRoot = installDeps("0", "root", {"hello", "make"}, "make");
    EXPECT_EQ(asRoot.status, 0) << asRoot.standardError;
    EXPECT_EQ(calls(), "apt-get update -qq\n"
                       "apt-get install -y -qq --no-install-recommends hello\n");

    fs::remove(base / "calls");
    // Not even the "sudo -n true" probe may run when there is nothing to install.
    const ProgramRun nothingMissing = installDeps("1000", "tester", {"make"}, "make");
    EXPECT_EQ(nothingMissing.status, 0);
    EXPECT_EQ(calls(), "");
}

// `make run` builds the program alone, so it needs none of the tests' packages.
TEST_F(SetUpScriptsTest, RunNeedsNoneOfTheTestPackages) {
    const ProgramRun run = installDeps("0", "root", {"--for", "run"});
    const ProgramRun test = installDeps("0", "root", {"--for", "test"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(test.status, 0);
    const std::string log = calls();
    // Both runs are in one log. The first "apt-get update" has no newline before it, so the search
    // finds the second run's. Without a second one, testInstall would be empty and the checks on
    // it would fail.
    const std::string runInstall = log.substr(0, log.find("\napt-get update"));
    const std::string testInstall = log.substr(runInstall.size());
    for (const char *package :
         {"libgtest-dev", "libvterm-dev", "lintian", "wine64", "g++-mingw-w64-x86-64-posix"}) {
        EXPECT_FALSE(contains(runInstall, package)) << package;
        EXPECT_TRUE(contains(testInstall, package)) << package;
    }
    // The spaces at both ends match whole names, so g++-mingw-w64-x86-64-posix cannot pass for
    // g++.
    EXPECT_TRUE(contains(runInstall, " make cmake g++ "));
    EXPECT_EQ(installDeps("0", "root", {"--for", "nothing"}).status, 2);
}

// The designer's drive C: is the folder given, made when missing, with ~ for the home folder
// even where the shell left it alone.
TEST_F(SetUpScriptsTest, RunDesignerGivesTheProgramTheDriveFolder) {
    const fs::path program = base / "program";
    writeScript(program, "echo \"arguments: $*\"\n");
    // HOME is the fixture's folder, so ~/dos/c has to become base/home/dos/c. SetUp leaves home
    // empty, so both dos and c have to be created.
    const ProgramRun run =
        runCommand({"env", "-i", "PATH=" + bin().string(), "HOME=" + home().string(), "sh",
                    scriptPath("run-designer").string(), "~/dos/c", program.string()});
    ASSERT_EQ(run.status, 0) << run.standardError;
    const std::string drive = (home() / "dos" / "c").string();
    EXPECT_TRUE(fs::is_directory(drive));
    // The newline in the expected text makes sure that nothing follows the folder's path.
    EXPECT_TRUE(contains(run.standardOutput, "Drive C: is " + drive + "\n")) << run.standardOutput;
    EXPECT_TRUE(contains(run.standardOutput, "arguments: --drive " + drive + "\n"))
        << run.standardOutput;
}

} // namespace
