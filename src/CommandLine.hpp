#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::string_view programName = "prompt-designer";

inline constexpr int exitHelped = 0;
inline constexpr int exitUsageError = 2;

// What the command line asks for. The designer itself takes no argument; the two options
// print something and leave the terminal alone.
enum class Request { runDesigner, showHelp, showVersion, unknownArgument };

struct CommandLine {
    Request request = Request::runDesigner;
    std::string offending; // the argument that cannot stand
};

// The arguments after the program's name.
CommandLine parseCommandLine(std::span<const char *const> arguments);

// The short help of --help: what the program does, its keys, where its files go, the break
// key and the exit statuses.
std::string usageText();
// "prompt-designer" and the version, as --version prints it.
std::string versionText();

} // namespace cli
