/*
 * Turns the program's arguments into one CommandLine value and supplies the help and version
 * texts. The parser goes through the arguments once, left to right, and stops at the first one
 * that cannot stand; the result then holds just the kind of refusal and the argument at fault.
 * Checks and defaults that depend on more than one option wait until the loop is over, so options
 * may come in any order. Nothing here prints, exits or looks at the disk: the caller acts on the
 * request it gets back.
 */
#include "CommandLine.hpp"

namespace cli {

namespace {

constexpr std::string_view helpOption = "--help";
constexpr std::string_view shortHelpOption = "-h";
constexpr std::string_view versionOption = "--version";
constexpr std::string_view driveOption = "--drive";
constexpr std::string_view configurationOption = "--conf";
constexpr std::string_view explainOption = "--explain";
constexpr std::string_view previewOption = "--preview";
constexpr std::string_view coloursOption = "--colours";
// Values are compared exactly, so PC or Terminal in capitals is refused.
constexpr std::string_view pcColoursValue = "pc";
constexpr std::string_view terminalColoursValue = "terminal";
constexpr std::string_view dosOption = "--dos";
// Two dashes mark an option. This is also what keeps an option from being swallowed as the value
// of the one before it.
constexpr std::string_view optionPrefix = "--";

// A raw string, so quotes and backslashes stand as they print; a closing parenthesis directly
// followed by a double quote would end it early. Nothing ties this text to the parser: a new
// option needs its constant, its branch in parseCommandLine and its lines here.
constexpr std::string_view usage =
    R"(Usage: prompt-designer [--drive DIR] [--explain [NAME] | --preview [NAME]]
                       [--colours pc|terminal] [--conf FILE]
                       [--dos msdos|dosbox-x|freedos]
       prompt-designer -h | --help | --version

Designs a DOS PROMPT line one key at a time, full-screen in 80x25 colour text
(the terminal window must be at least 80 by 25), and saves it to a new batch
file or appends it to \AUTOEXEC.BAT.

Keys:
  A to U      add the menu entry's PROMPT code (either case)
  V           colours: A to H foreground, K to R background, then any key
  W           type a line of your own text (at most 68 characters are kept)
  X           save: P for a new file, any other key appends to \AUTOEXEC.BAT
              (with --conf, adds the line to FILE's [autoexec] instead);
              with nothing chosen, X quits at once
  Ctrl-C      the break key (so is Ctrl-Alt-C, or Esc, then Ctrl-C): ends the
              program with *Break* wherever a key is awaited, saving nothing;
              on the closing screen, once the file is saved, it is any key
  While a line is typed: Enter accepts, Esc clears, Left and Right move, End
  goes to the end, Ctrl-End clears to the end, Backspace and Del delete, Ins
  toggles insert mode. The keypad types its digits, symbols and Enter. Keys the
  PC has no code for, and bytes that are no character, beep (or are refused).
  A pasted glyph of a control code (such as a smiley, section or pilcrow sign)
  is typed as its character; those of line feed, carriage return and end of
  file are refused, and with --dos dosbox-x every control character that
  DOSBox-X drops from a batch line (all but Esc, Tab, bell and Backspace).

Files:
  The DOS drive C: is the directory the program starts in, or DIR with
  --drive: \AUTOEXEC.BAT is AUTOEXEC.BAT there, and a typed name such as
  \BATCH\PROMPT.BAT is found below it, never outside it.
  Once the terminal is back, a save prints "prompt-designer: saved to" and the
  file's host path on standard output; an end without saving, once parts were
  chosen, prints "prompt-designer: not saved: PROMPT ..." on standard error.

DOSBox-X (--conf FILE, a DOSBox-X configuration such as
~/.config/dosbox-x/dosbox-x.conf; dosbox-x -printconf prints where it is):
  DOSBox-X runs its configuration's [autoexec] section at start, not an
  AUTOEXEC.BAT. Any other key at the save adds the PROMPT line there: after
  its last PROMPT line, else after its last command (before a last exit); a
  file without the section gets one at its end. FILE is replaced whole as a
  saved file is, every other byte kept; a FILE that is missing or no text, or
  a section that would pass DOSBox-X's 4096-byte AUTOEXEC.BAT, is left as it
  was with a fatal error report. --explain and --preview read the prompt in
  force after the section has run, following a CALL of a batch file on a
  drive the section mounts.

Seeing a prompt before DOS does (NAME is a DOS name, default \AUTOEXEC.BAT,
or, with a / in it, a path on this machine):
  --explain [NAME]  print the PROMPT line in force after NAME has run, then
                    each of its parts and what it does
  --preview [NAME]  show that prompt full-screen as the DOS draws it, then
                    after two presses of Enter; any key ends it, Ctrl-C too,
                    with status 0

Exit status:
  0      normal end
  1      a fatal error report, memory that ran out, no terminal on standard
         input and output, or a terminal type that cannot place the cursor; for
         --explain and --preview also a missing file, a bad name or a file
         without a PROMPT line
  2      an unknown argument, an option given twice, --explain with --preview,
         --conf without FILE, --conf with a NAME, or a --drive DIR that is not
         a directory
  130    the break key (Ctrl-C)
  128+n  ended by signal n (SIGHUP 129, SIGINT 130, SIGTERM 143); a terminal
         that goes away ends the program as a hang-up does, with 129

Colours:
  The screens are drawn in the PC's own 16 colours (red AA0000, brown AA5500,
  ...) where the terminal is known to show 24-bit colour: COLORTERM=truecolor
  or 24bit, or a direct-colour terminal type such as xterm-direct; elsewhere
  in the terminal's palette colours of the same numbers, and on a terminal
  with 8 colours the light foregrounds are shown bold.

Options:
  --drive DIR  use the directory DIR as drive C:
  --conf FILE  save into the [autoexec] of the DOSBox-X configuration FILE
  --colours pc|terminal
               draw in the PC's own colours, or in the terminal's palette
  --dos msdos|dosbox-x|freedos
               the DOS the line is for (default msdos: MS-DOS 6.22 with
               ANSI.SYS, or dosbox-x with --conf; freedos: FreeCOM with
               NANSI.SYS): the designer saves
               typed text so that it shows as typed there and refuses a part
               that would make the line too long for it; --explain reads and
               --preview draws as it does
  -h, --help   print this help and exit
  --version    print the name and version and exit
)";

bool isHelp(std::string_view argument) {
    return argument == helpOption || argument == shortHelpOption;
}

// One dash is not enough: -h right after --drive is taken as the directory.
bool isOption(std::string_view argument) {
    return argument.starts_with(optionPrefix);
}

// Builds a fresh result, so whatever was parsed before the refusal is dropped. The argument is
// copied into a string of its own.
CommandLine refused(Request request, std::string_view argument) {
    CommandLine commandLine;
    commandLine.request = request;
    commandLine.offending = std::string(argument);
    return commandLine;
}

} // namespace

// Expects the arguments without the program's own name, since the first element is already read as
// an option. A repeated option fails its branch's "not yet given" test and falls through to the
// last else, where it is refused as unknown: with --drive A --drive B, the second --drive is the
// one at fault.
CommandLine parseCommandLine(std::span<const char *const> arguments) {
    // Must come before arguments[0], which does not exist in an empty span. No arguments means the
    // default request.
    if (arguments.empty()) {
        return {};
    }
    const std::string_view first = arguments[0];
    // Help and version count in first place alone; the loop below has no branch for them, so in
    // --drive D --help the --help is refused.
    if (isHelp(first) || first == versionOption) {
        // These stand alone: anything after them is the first argument that cannot stand.
        if (arguments.size() > 1) {
            return refused(Request::unknownArgument, arguments[1]);
        }
        CommandLine commandLine;
        commandLine.request = isHelp(first) ? Request::showHelp : Request::showVersion;
        return commandLine;
    }
    CommandLine commandLine;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        // The bound is tested first, so the last argument never reads past the end. A value that
        // starts with two dashes has to be written another way, such as ./--name for a directory.
        const bool valueFollows = at + 1 < arguments.size() && !isOption(arguments[at + 1]);
        if (argument == driveOption && !commandLine.drive) {
            if (!valueFollows) {
                return refused(Request::missingDirectory, argument);
            }
            // Stepping the index here consumes the value; otherwise the next turn would refuse it
            // as an unknown argument.
            commandLine.drive = arguments[++at];
        } else if (argument == configurationOption && !commandLine.configuration) {
            if (!valueFollows) {
                return refused(Request::missingConfiguration, argument);
            }
            commandLine.configuration = arguments[++at];
        } else if (argument == coloursOption &&
                   commandLine.colours == console::ColourChoice::automatic) {
            // A missing value becomes empty text, which matches neither colour name, so one test
            // refuses both a missing and a wrong value. The automatic choice doubles as "not given
            // yet" and cannot be asked for by name.
            const std::string_view value = valueFollows ? arguments[at + 1] : "";
            if (value != pcColoursValue && value != terminalColoursValue) {
                return refused(Request::badColours, argument);
            }
            commandLine.colours = value == pcColoursValue ? console::ColourChoice::pc
                                                          : console::ColourChoice::terminal;
            ++at;
        } else if (argument == dosOption && !commandLine.dos) {
            // A null model stands for both a missing value and an unknown name. Once accepted it
            // is not null, which is how a second --dos is noticed.
            commandLine.dos = valueFollows ? dosprompt::dosModelNamed(arguments[at + 1]) : nullptr;
            if (commandLine.dos == nullptr) {
                return refused(Request::badDos, argument);
            }
            ++at;
        } else if ((argument == explainOption || argument == previewOption) &&
                   commandLine.request == Request::runDesigner) {
            // Leaving runDesigner bars a second mode: in --explain --preview the --preview is
            // refused as unknown.
            commandLine.request =
                argument == explainOption ? Request::explainPrompt : Request::previewPrompt;
            // The name is optional here: --explain --dos freedos leaves promptFile unset, and
            // --dos is parsed on the next turn.
            if (valueFollows) {
                commandLine.promptFile = arguments[++at];
            }
        } else {
            // Also catches stray words, such as extra in --colours pc extra.
            return refused(Request::unknownArgument, argument);
        }
    }
    // --explain and --preview read the configuration, or the batch file NAME, not both.
    if (commandLine.configuration && commandLine.promptFile) {
        // Checked after the loop because either may come first. The name is reported, not --conf.
        return refused(Request::unknownArgument, *commandLine.promptFile);
    }
    // A DOSBox-X configuration's lines run in DOSBox-X, unless --dos names another DOS.
    if (commandLine.configuration && commandLine.dos == nullptr) {
        // Set after the loop so that --conf F --dos freedos keeps freedos; set any earlier, it
        // would make that later --dos look like a repeat.
        commandLine.dos = &dosprompt::dosBoxX;
    }
    return commandLine;
}

std::string usageText() {
    return std::string(usage);
}

// Ends with a line feed, as the usage text does, so the caller need not add one.
std::string versionText() {
    return std::string(programName) + " " + PROMPT_DESIGNER_VERSION + "\n";
}

} // namespace cli
