#include "CommandLine.hpp"

namespace cli {

namespace {

constexpr std::string_view helpOption = "--help";
constexpr std::string_view versionOption = "--version";

constexpr std::string_view usage = R"(Usage: prompt-designer [--help | --version]

Designs a DOS PROMPT line one key at a time, full-screen in 80x25 colour text
(the terminal window must be at least 80 by 25), and saves it to a new batch
file or appends it to \AUTOEXEC.BAT.

Keys:
  A to U      add the menu entry's PROMPT code (either case)
  V           colours: A to H foreground, K to R background, then any key
  W           type a line of your own text (at most 68 characters are kept)
  X           save: P for a new file, any other key appends to \AUTOEXEC.BAT;
              with nothing chosen, X quits at once
  Ctrl-Alt-C  the break key (Esc, then Ctrl-C): ends the program with *Break*
              while a line is typed and wherever its key would beep (the menu,
              the colour chooser); Ctrl-C alone is an ordinary key
  While a line is typed: Enter accepts, Esc clears, Left and Right move, End
  goes to the end, Ctrl-End clears to the end, Backspace and Del delete, Ins
  toggles insert mode.

Files:
  The DOS drive C: is the directory the program starts in: \AUTOEXEC.BAT is
  AUTOEXEC.BAT there, and a typed name such as \BATCH\PROMPT.BAT is found
  below it, never outside it.

Exit status:
  0      normal end
  1      a fatal error report, or no terminal on standard input and output
  2      an unknown argument
  130    the break key
  128+n  ended by signal n (SIGHUP 129, SIGINT 130, SIGTERM 143); a terminal
         that goes away ends the program as a hang-up does, with 129

Options:
  --help     print this help and exit
  --version  print the name and version and exit
)";

} // namespace

CommandLine parseCommandLine(std::span<const char *const> arguments) {
    if (arguments.empty()) {
        return {};
    }
    if (arguments.size() == 1 && arguments[0] == helpOption) {
        return {Request::showHelp, {}};
    }
    if (arguments.size() == 1 && arguments[0] == versionOption) {
        return {Request::showVersion, {}};
    }
    // An option followed by anything, or anything else: the first argument that cannot stand.
    const std::string_view first = arguments[0];
    const bool optionFirst = first == helpOption || first == versionOption;
    return {Request::unknownArgument, std::string(optionFirst ? arguments[1] : arguments[0])};
}

std::string usageText() {
    return std::string(usage);
}

std::string versionText() {
    return std::string(programName) + " " + PROMPT_DESIGNER_VERSION + "\n";
}

} // namespace cli
