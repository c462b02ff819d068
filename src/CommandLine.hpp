#pragma once

#include "console/terminal/ColourChoice.hpp"
#include "dosprompt/DosModel.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::string_view programName = "prompt-designer";

inline constexpr int exitHelped = 0;
inline constexpr int exitUsageError = 2;

// What the command line asks for: the designer; help or the version, which print something
// and leave the terminal alone; the explanation of a batch file's prompt, printed; its
// preview, full-screen.
enum class Request {
    runDesigner,
    showHelp,
    showVersion,
    explainPrompt,
    previewPrompt,
    unknownArgument,
    missingDirectory,
    missingConfiguration,
    badColours,
    badDos,
};

struct CommandLine {
    Request request = Request::runDesigner;
    std::string offending; // the argument that cannot stand
    // The host directory that --drive makes drive C:.
    std::optional<std::string> drive;
    // The batch file that --explain and --preview read, when one is named.
    std::optional<std::string> promptFile;
    // The DOSBox-X configuration on the host (--conf): the save's "any other key" adds the
    // line to its [autoexec], and --explain and --preview read the prompt from there.
    std::optional<std::string> configuration;
    // Which colours the screens are drawn in (--colours pc or terminal).
    console::ColourChoice colours = console::ColourChoice::automatic;
    // The DOS the line is for (--dos); DOSBox-X with --conf unless --dos names another; none
    // when not given, which is MS-DOS.
    const dosprompt::DosModel *dos = nullptr;

    const dosprompt::DosModel &dosModel() const { return dos ? *dos : dosprompt::msDos; }
};

// The arguments after the program's name: -h, --help or --version alone; or --drive DIR,
// --conf FILE, --colours pc|terminal, --dos msdos|dosbox-x|freedos, and --explain or --preview
// with an optional NAME (none with --conf), in any order.
CommandLine parseCommandLine(std::span<const char *const> arguments);

// The short help of --help: what the program does, its keys, where its files go, the break
// key and the exit statuses.
std::string usageText();
// "prompt-designer" and the version, as --version prints it.
std::string versionText();

} // namespace cli
