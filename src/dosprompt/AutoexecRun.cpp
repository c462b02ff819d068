/*
 * Follows the commands of an [autoexec] section in order and turns its PROMPT and CALL commands
 * into steps. MOUNT, CD and a change of drive give no step: they update what SectionRun knows of
 * the drives, and a later CALL is resolved against that, so the commands must be passed in the
 * order they run. No file is opened here; a call that can be followed carries the host folder and
 * DOS name for the caller to read.
 */
#include "dosprompt/AutoexecRun.hpp"

#include "console/base/AsciiCase.hpp"
#include "dosprompt/DosboxConfig.hpp"

#include <map>

namespace dosprompt {

namespace {

using console::upperCase;

constexpr char echoOff = '@';
constexpr char quote = '"';
constexpr char optionMark = '-';
constexpr char driveColon = ':';
constexpr char homeMark = '~';
constexpr char hostSeparator = '/';
constexpr char dosSeparator = '\\';
// DOSBox-X runs Z:\AUTOEXEC.BAT from its own drive Z:, which holds no file of the user's.
constexpr char startDrive = 'Z';
constexpr std::string_view batchExtension = ".BAT";
// MOUNT's options that take the next word as their value (MOUNT::Run in DOSBox-X's
// src/dos/dos_programs.cpp); "-u" takes the drive it unmounts.
constexpr std::string_view valuedMountOptions[] = {"-O",        "-Z",    "-T",
                                                   "-FREESIZE", "-SIZE", "-LABEL"};
constexpr std::string_view unmountOption = "-U";

// The words of a command: blanks between them, a word in double quotes keeping its blanks.
std::vector<std::string> wordsOf(std::string_view command) {
    // Quotes only switch blanks on and off as separators and are left out of the word: a"b c"d
    // gives "ab cd". A quote that is not closed runs to the end of the command, and "" gives an
    // empty word, so a word may be empty.
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < command.size()) {
        while (at < command.size() && (command[at] == ' ' || command[at] == '\t')) {
            ++at;
        }
        if (at == command.size()) {
            break;
        }
        std::string word;
        bool quoted = false;
        while (at < command.size() && (quoted || (command[at] != ' ' && command[at] != '\t'))) {
            if (command[at] == quote) {
                quoted = !quoted;
            } else {
                word += command[at];
            }
            ++at;
        }
        words.push_back(word);
    }
    return words;
}

bool isDriveLetter(char character) {
    const char upper = upperCase(character);
    return upper >= 'A' && upper <= 'Z';
}

// "C" or "C:" as a drive letter; nothing else.
std::optional<char> driveOf(std::string_view word) {
    if ((word.size() == 1 || (word.size() == 2 && word[1] == driveColon)) &&
        isDriveLetter(word[0])) {
        return upperCase(word[0]);
    }
    return std::nullopt;
}

// The drive a path starts with ("D:" in "D:\\X.BAT" or "D:X.BAT"), upper case.
std::optional<char> driveAtStart(std::string_view path) {
    if (path.size() >= 2 && path[1] == driveColon && isDriveLetter(path[0])) {
        return upperCase(path[0]);
    }
    return std::nullopt;
}

bool isValuedMountOption(std::string_view upper) {
    for (const std::string_view option : valuedMountOptions) {
        if (upper == option) {
            return true;
        }
    }
    return false;
}

// A drive's host folder as the section names it: absolute, or from home; none when relative
// to wherever DOSBox-X was started.
std::optional<std::string> hostFolder(const std::string &named, std::string_view home) {
    if (!named.empty() && named.front() == hostSeparator) {
        return named;
    }
    // With home "/home/me", "~" gives "/home/me" and "~/dos" gives "/home/me/dos". "~other" gives
    // nothing, and so does "~" when home is empty.
    if (!home.empty() &&
        (named == std::string(1, homeMark) ||
         (named.size() > 1 && named[0] == homeMark && named[1] == hostSeparator))) {
        return std::string(home) + named.substr(1);
    }
    return std::nullopt;
}

// What the section knows of each drive: its host folder, or why it has none.
struct Drive {
    // For a drive in the map either this is set or why holds the reason, which becomes the reason
    // of a call that cannot be followed.
    std::optional<std::string> folder;
    std::string why;
    // Cleared by a CD on this drive and true again once a new MOUNT replaces the entry.
    bool inRoot = true;
};

// The state carried from one command to the next. It keeps a view of home and a reference to the
// DOS model, so both must outlive it.
class SectionRun {
public:
    SectionRun(std::string_view home, const DosModel &dos) : home_(home), dos_(dos) {}

    // False once the section has ended.
    bool run(std::string_view command, std::vector<AutoexecStep> &steps) {
        std::string_view plain = command;
        if (!plain.empty() && plain.front() == echoOff) {
            plain.remove_prefix(1);
        }
        // Tried before the command is split, on the command as written, since splitting would lose
        // the quotes and blanks of the prompt's text.
        if (auto prompt = findPromptLine(command, dos_)) {
            AutoexecStep step;
            step.command = std::string(command);
            step.prompt = std::move(prompt);
            steps.push_back(std::move(step));
            return true;
        }
        const std::vector<std::string> words = wordsOf(plain);
        if (words.empty()) {
            return true;
        }
        const std::string verb = upperCase(words[0]);
        if (verb == "EXIT") {
            return false;
        }
        // Exactly a letter and a colon changes the drive. It need not be mounted: a CALL there
        // then gets the reason that no folder is mounted as it.
        if (words.size() == 1 && words[0].size() == 2 && driveAtStart(words[0])) {
            current_ = *driveAtStart(words[0]);
        } else if (verb == "MOUNT") {
            mount(words);
        } else if (verb == "CD" || verb == "CHDIR") {
            // The new folder is not tracked, only that there was a CD with an argument, so even
            // "CD \" clears inRoot. CD alone changes nothing.
            if (words.size() > 1) {
                const auto drive = drives_.find(driveAtStart(words[1]).value_or(current_));
                if (drive != drives_.end()) {
                    drive->second.inRoot = false;
                }
            }
        } else if (verb == "CALL") {
            steps.push_back(call(command, words));
        }
        return true;
    }

private:
    // Sorts the words into options and values; the first value is the drive and the second the
    // folder. In "MOUNT C -t dir /dos" the word after -t is skipped with it, so that "dir" is not
    // taken for the folder.
    void mount(const std::vector<std::string> &words) {
        std::vector<std::string> values;
        std::optional<char> unmounted;
        for (std::size_t at = 1; at < words.size(); ++at) {
            const std::string upper = upperCase(words[at]);
            if (!words[at].empty() && words[at].front() == optionMark) {
                if (upper == unmountOption && at + 1 < words.size()) {
                    unmounted = driveOf(words[++at]);
                } else if (isValuedMountOption(upper)) {
                    ++at;
                }
                continue;
            }
            values.push_back(words[at]);
        }
        if (unmounted) {
            // The entry is overwritten instead of erased, so that a later CALL can say the drive
            // was unmounted.
            drives_[*unmounted] = Drive{std::nullopt, "the section unmounts drive " +
                                                          std::string(1, *unmounted) + ":"};
            return;
        }
        if (values.empty()) {
            return;
        }
        const auto letter = driveOf(values[0]);
        if (!letter) {
            return;
        }
        Drive drive;
        // A drive without a folder leaves an earlier mount of it as it was.
        if (values.size() < 2) {
            return;
        } else if (auto folder = hostFolder(values[1], home_)) {
            drive.folder = std::move(folder);
        } else {
            // A relative folder still replaces the drive's entry; otherwise a later CALL would be
            // looked up in the folder mounted before.
            drive.why = "drive " + std::string(1, *letter) + ": is mounted from \"" + values[1] +
                        "\", a folder relative to where DOSBox-X starts";
        }
        drives_[*letter] = std::move(drive);
    }

    // Starts as an unfollowed call and turns into a followed one only at the end, once folder and
    // name are known; each early return gives its reason first. With D: mounted, "CALL d:go" ends
    // as drive "D" and name "\GO.BAT".
    AutoexecStep call(std::string_view command, const std::vector<std::string> &words) {
        AutoexecStep step;
        step.kind = AutoexecStep::Kind::unfollowedCall;
        step.command = std::string(command);
        if (words.size() < 2) {
            step.reason = "it names no batch file";
            return step;
        }
        std::string name = words[1];
        const char letter = driveAtStart(name).value_or(current_);
        if (driveAtStart(name)) {
            name.erase(0, 2);
        }
        const auto found = drives_.find(letter);
        const std::string shownDrive = std::string(1, letter) + ":";
        // Z: gets its own reason only while the section has mounted nothing as Z:, since a mounted
        // one is found in the map.
        if (found == drives_.end()) {
            step.reason = letter == startDrive
                              ? "it runs from DOSBox-X's own drive Z:"
                              : "the section mounts no folder as drive " + shownDrive;
            return step;
        }
        const Drive &drive = found->second;
        if (!drive.folder) {
            step.reason = drive.why;
            return step;
        }
        // A name without a leading backslash starts from the drive's current folder, which is
        // known only while that is the root.
        if (name.empty() || name.front() != dosSeparator) {
            if (!drive.inRoot) {
                step.reason = "the section changes the folder of drive " + shownDrive;
                return step;
            }
            name.insert(name.begin(), dosSeparator);
        }
        // The name has a backslash by now, so base is a valid position. Searching for the dot from
        // there keeps one in a folder's name from counting: "\A.B\RUN" becomes "\A.B\RUN.BAT".
        const std::size_t base = name.find_last_of(dosSeparator);
        if (name.find('.', base) == std::string::npos) {
            name += batchExtension;
        }
        step.kind = AutoexecStep::Kind::call;
        step.folder = *drive.folder;
        step.drive = std::string(1, letter);
        step.dosName = upperCase(name);
        return step;
    }

    std::string_view home_;
    const DosModel &dos_;
    // Until the section changes drive, a CALL without a drive letter is looked up on Z:.
    char current_ = startDrive;
    std::map<char, Drive> drives_;
};

} // namespace

std::vector<AutoexecStep> autoexecSteps(std::string_view configuration, std::string_view home,
                                        const DosModel &dos) {
    std::vector<AutoexecStep> steps;
    SectionRun run(home, dos);
    for (const AutoexecCommand &command : autoexecSection(configLines(configuration)).commands) {
        // An EXIT stops the reading, so a PROMPT or CALL after it gives no step.
        if (!run.run(command.command, steps)) {
            break;
        }
    }
    return steps;
}

} // namespace dosprompt
