#pragma once

#include <string>
#include <vector>

namespace e2e {

struct ProgramRun {
    int status = -1; // the exit status, or minus the signal that killed it
    std::string standardOutput;
    std::string standardError;
};

// Runs a command (looked up on PATH) to its end, with standard input from /dev/null and
// standard output and error read through pipes; standard output goes to the file instead
// when one is named.
ProgramRun runCommand(const std::vector<std::string> &command, const std::string &outputFile = {});

// The built program with the arguments, as runCommand runs it.
ProgramRun runProgram(const std::vector<std::string> &arguments,
                      const std::string &outputFile = {});

} // namespace e2e
