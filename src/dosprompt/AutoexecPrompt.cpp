/*
 * Works out which prompt is in force after a configuration's [autoexec] section has run. It reads
 * the file, takes the section's steps in order and opens the batch files they call; the last step
 * that sets a prompt wins. Notes on calls that could not be followed are kept only while they come
 * after that prompt, since a later prompt makes them irrelevant. A failure comes back as a
 * PromptFileProblem with a message to show.
 */
#include "dosprompt/AutoexecPrompt.hpp"

#include "console/files/FileStart.hpp"
#include "dosprompt/AutoexecRun.hpp"
#include "dosprompt/DosboxConfig.hpp"
#include "dosprompt/PrintableText.hpp"

#include <cstring>
#include <optional>

namespace dosprompt {

namespace {

// The configuration's bytes, at most one more than DOSBox-X's largest; or why not.
std::variant<std::string, PromptFileProblem> configurationBytes(console::FileSystem &fileSystem,
                                                                const std::string &hostPath) {
    const std::string shown = shownHostPath(hostPath);
    auto opened = openHostFile(fileSystem, hostPath);
    if (auto *problem = std::get_if<PromptFileProblem>(&opened)) {
        return std::move(*problem);
    }
    const console::HostFile &found = std::get<console::HostFile>(opened);
    const auto file = fileSystem.openForReading(found.folder.handle(), found.name);
    if (!file.ok()) {
        return PromptFileProblem{"cannot read " + shown + ": " + std::strerror(file.error())};
    }
    const console::OpenFolder held(fileSystem, file.value());
    // One byte over the limit is enough to tell a file that is too large from one exactly at the
    // limit, without reading all of it.
    const auto read = console::readStart(fileSystem, file.value(), largestConfigurationFile + 1);
    if (!read.ok()) {
        return PromptFileProblem{"cannot read " + shown + ": " + std::strerror(read.error())};
    }
    const std::string &bytes = read.value();
    if (!isTextConfiguration(bytes)) {
        return PromptFileProblem{shown + " is no DOSBox-X configuration: it holds a NUL byte or "
                                         "is larger than 4 MB"};
    }
    return bytes;
}

std::string shownCommand(std::string_view command) {
    return "\"" + withControlsShown(command) + "\"";
}

} // namespace

std::variant<AutoexecPrompt, PromptFileProblem>
loadAutoexecPrompt(console::FileSystem &fileSystem, const std::string &configurationPath,
                   std::string_view home, const DosModel &dos) {
    auto bytes = configurationBytes(fileSystem, configurationPath);
    if (auto *problem = std::get_if<PromptFileProblem>(&bytes)) {
        return std::move(*problem);
    }
    std::optional<PromptLine> prompt;
    std::optional<std::string> from;
    std::vector<std::string> unfollowed;
    for (const AutoexecStep &step : autoexecSteps(std::get<std::string>(bytes), home, dos)) {
        switch (step.kind) {
        case AutoexecStep::Kind::prompt:
            // What ran before no longer counts.
            prompt = step.prompt;
            // The prompt now stands in the section itself, so no batch file is to be named as its
            // source.
            from.reset();
            unfollowed.clear();
            break;
        case AutoexecStep::Kind::call: {
            const auto mounted = console::DosDrive::open(fileSystem, step.folder);
            if (!mounted.ok()) {
                // A call that fails leaves the prompt found so far in force and only adds a note,
                // as the batch file might have changed it.
                unfollowed.push_back(shownCommand(step.command) + " in [autoexec]: drive " +
                                     step.drive + ": (" + shownHostPath(step.folder) +
                                     ") cannot be opened.");
                // Leaves the switch, not the loop: the steps after it still count.
                break;
            }
            auto called = loadPromptLine(mounted.value(), step.dosName, dos);
            if (auto *line = std::get_if<PromptLine>(&called)) {
                // Replaces whatever was set before, so the earlier notes go and from names this
                // batch file instead.
                prompt = std::move(*line);
                unfollowed.clear();
                from = "The prompt is set by " + shownName(step.dosName) + " on drive " +
                       step.drive + ": (" + shownHostPath(step.folder) + "), which [autoexec] " +
                       "runs with " + shownCommand(step.command) + ".";
            } else {
                // Each note ends with a full stop; the message built when there is no prompt cuts
                // that last character off.
                unfollowed.push_back(shownCommand(step.command) + " in [autoexec]: " +
                                     std::get<PromptFileProblem>(called).message + ".");
            }
            break;
        }
        case AutoexecStep::Kind::unfollowedCall:
            unfollowed.push_back(shownCommand(step.command) +
                                 " in [autoexec] is not followed: " + step.reason + ".");
            break;
        }
    }
    // With no prompt to attach notes to, they go into the problem's message, joined by "; ", so
    // that it shows which calls might have set one.
    if (!prompt) {
        std::string message =
            shownHostPath(configurationPath) + " has no PROMPT line in [autoexec]";
        for (const std::string &note : unfollowed) {
            message += "; " + note.substr(0, note.size() - 1);
        }
        return PromptFileProblem{message};
    }
    AutoexecPrompt found{std::move(*prompt), std::move(unfollowed)};
    if (from) {
        // Put first, so that the prompt's source is read before the calls that came after it.
        found.notes.insert(found.notes.begin(), std::move(*from));
    }
    // DOSBox-X's console carries out escape sequences only while its ANSI driver is on
    // (CON's ansi.installed in src/dos/dev_con.h, from [dos] ansi.sys, true by default).
    const auto ansi = settingValue(configLines(std::get<std::string>(bytes)), "dos", "ansi.sys");
    // A missing setting adds no note; only a value that reads as off does.
    if (ansi && isOffValue(*ansi)) {
        found.notes.push_back("[dos] of " + shownHostPath(configurationPath) +
                              " sets ansi.sys=" + withControlsShown(*ansi) +
                              ": DOSBox-X carries out none of the prompt's $e sequences.");
    }
    return found;
}

} // namespace dosprompt
