#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ProgramRun {
    int status = -1; // the exit status, or minus the signal that killed it
    std::string standardOutput;
    std::string standardError;
    std::string toTerminal; // what reached the pseudo-terminal, where one was asked for
};

struct RunOptions {
    // Standard output goes to this file instead of a pipe.
    std::string outputFile;
    // Standard input, standard output or both are a pseudo-terminal (not the controlling one)
    // instead of /dev/null and a pipe.
    bool inputFromTerminal = false;
    bool outputToTerminal = false;
    // Set in the command's environment on top of the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // The working directory. Without one the command runs in a fresh temporary directory,
    // removed afterwards, so that nothing it writes lands where the tests were started (the
    // checkout, for instance).
    std::filesystem::path directory;
    // Killed (SIGKILL) when it has not ended by then; zero for no limit.
    std::chrono::milliseconds timeLimit{0};
};

// Runs a command (looked up on PATH) to its end, with standard input from /dev/null and
// standard output and error read through pipes as they come, so that neither fills up and
// stops the command, or as the options say.
ProgramRun runCommand(const std::vector<std::string> &command, const RunOptions &options = {});

// The built program with the arguments, as runCommand runs it.
ProgramRun runProgram(const std::vector<std::string> &arguments, const RunOptions &options = {});

} // namespace e2e
