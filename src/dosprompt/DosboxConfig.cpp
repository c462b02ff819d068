/*
 * Splits a DOSBox-X configuration into lines and picks out its [autoexec] commands and single
 * settings. configLines cuts the file and its result feeds the lookups: visitKeptLines trims each
 * line through keptText, tracks the section it stands in and hands it to a visitor, which
 * autoexecSection and settingValue each supply. Lines and commands are views into the file's
 * bytes, so those must outlive them; settingValue returns a string of its own.
 */
#include "dosprompt/DosboxConfig.hpp"

#include "console/base/AsciiCase.hpp"

#include <algorithm>

namespace dosprompt {

namespace {

constexpr std::string_view carriageReturnLineFeed = "\r\n";
constexpr std::string_view lineFeed = "\n";
// What trim() in DOSBox-X's src/misc/support.cpp takes off both ends of a line.
constexpr std::string_view trimmedCharacters = " \r\t\f\n";
// Marks that DOSBox-X takes off a line's start, so that the rest is read as a setting.
constexpr std::string_view settingMark = "#DOSBOX-X:";
constexpr std::string_view advancedSettingMark = "#DOSBOX-X-ADV:";
constexpr char commentMark = '#';
constexpr char sectionOpen = '[';
constexpr char sectionClose = ']';
constexpr std::string_view autoexecSectionName = "AUTOEXEC";
// The first line DOSBox-X moves to the front of Z:\AUTOEXEC.BAT, written there as "@echo off".
constexpr std::string_view echoOffLine = "ECHO OFF";
// The "@" written in front is one more byte.
constexpr std::size_t echoOffMovedExtra = 1;

// Raises only the characters of text, so the second argument must already be in upper case.
bool equalsIgnoringCase(std::string_view text, std::string_view upper) {
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(), [](char found, char expected) {
               return console::upperCase(found) == expected;
           });
}

// Where a line starting with "[" names a section: the text up to the first "]".
std::optional<std::string_view> sectionName(std::string_view kept) {
    // The caller has seen the "[" at the front, so the name starts at 1: "[a]b]" gives "a", and
    // "[]" gives an empty name.
    const std::size_t close = kept.find(sectionClose);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return kept.substr(1, close - 1);
}

} // namespace

std::vector<ConfigLine> configLines(std::string_view file) {
    std::vector<ConfigLine> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t feed = file.find('\n', start);
        ConfigLine line;
        line.start = start;
        if (feed == std::string_view::npos) {
            line.text = file.substr(start);
            start = file.size();
        } else {
            // Looking back only when the feed is past the line's start keeps a file that begins
            // with a line feed from being read before its first byte.
            const bool withReturn = feed > start && file[feed - 1] == '\r';
            const std::size_t textEnd = withReturn ? feed - 1 : feed;
            line.text = file.substr(start, textEnd - start);
            // The feed itself is included: for "a\r\nb" the first line is "a" with two bytes of
            // line end, and "b" follows without one.
            line.lineEnd = file.substr(textEnd, feed + 1 - textEnd);
            start = feed + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string_view lineEndOf(const std::vector<ConfigLine> &lines) {
    for (const ConfigLine &line : lines) {
        if (!line.lineEnd.empty()) {
            return line.lineEnd == carriageReturnLineFeed ? carriageReturnLineFeed : lineFeed;
        }
    }
    return lineFeed;
}

bool isTextConfiguration(std::string_view file) {
    return file.size() <= largestConfigurationFile && file.find('\0') == std::string_view::npos;
}

std::optional<std::string_view> keptText(std::string_view line) {
    // Marks are taken off before trimming, so one with a blank before it stays a comment. A line
    // that is nothing but the mark keeps it, and is then dropped for its "#".
    if (line.size() > settingMark.size() && line.starts_with(settingMark)) {
        line.remove_prefix(settingMark.size());
    }
    if (line.size() > advancedSettingMark.size() && line.starts_with(advancedSettingMark)) {
        line.remove_prefix(advancedSettingMark.size());
    }
    const std::size_t first = line.find_first_not_of(trimmedCharacters);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t last = line.find_last_not_of(trimmedCharacters);
    line = line.substr(first, last + 1 - first);
    if (line.front() == commentMark) {
        return std::nullopt;
    }
    return line;
}

namespace {

// Each line DOSBox-X keeps, with the name of the section it stands in (none before the first),
// and each line that starts a section, as the header it is.
template <typename Visit> void visitKeptLines(const std::vector<ConfigLine> &lines, Visit visit) {
    std::optional<std::string_view> current;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto kept = keptText(lines[index].text);
        if (!kept) {
            continue;
        }
        if (kept->front() == sectionOpen) {
            // A "[" line without "]" is dropped, and the section goes on.
            if (const auto name = sectionName(*kept)) {
                current = *name;
                // An empty third argument tells the visitor that this is a header and not a
                // command.
                visit(index, *current, std::optional<std::string_view>());
            }
            continue;
        }
        // Lines before the first header belong to no section and are not visited.
        if (current) {
            visit(index, *current, kept);
        }
    }
}

} // namespace

AutoexecSection autoexecSection(const std::vector<ConfigLine> &lines) {
    AutoexecSection section;
    visitKeptLines(
        lines, [&](std::size_t index, std::string_view name, std::optional<std::string_view> kept) {
            if (!equalsIgnoringCase(name, autoexecSectionName)) {
                return;
            }
            if (kept) {
                section.commands.push_back({index, *kept});
            } else {
                // Each further header overwrites the index, so the last one stands, while commands
                // gather from all the sections.
                section.lastHeaderIndex = index;
            }
        });
    return section;
}

std::optional<std::string> settingValue(const std::vector<ConfigLine> &lines,
                                        std::string_view section, std::string_view setting) {
    std::optional<std::string> value;
    visitKeptLines(lines, [&](std::size_t, std::string_view name,
                              std::optional<std::string_view> kept) {
        if (!kept || console::upperCase(name) != console::upperCase(section)) {
            return;
        }
        // The first "=" splits the line, so a value may hold more of them: "a=b=c" sets "a" to
        // "b=c".
        const std::size_t equals = kept->find('=');
        if (equals == std::string_view::npos) {
            return;
        }
        auto trimmed = [](std::string_view text) {
            const std::size_t first = text.find_first_not_of(trimmedCharacters);
            if (first == std::string_view::npos) {
                return std::string_view();
            }
            return text.substr(first, text.find_last_not_of(trimmedCharacters) + 1 - first);
        };
        if (console::upperCase(trimmed(kept->substr(0, equals))) != console::upperCase(setting)) {
            return;
        }
        std::string_view found = trimmed(kept->substr(equals + 1));
        // Without the size check a lone quote would count as both the opening and the closing one,
        // and size() - 2 would wrap around.
        if (found.size() > 1 && (found.front() == '"' || found.front() == '\'') &&
            found.back() == found.front()) {
            found = trimmed(found.substr(1, found.size() - 2));
        }
        // No early stop: a later line that sets the same name replaces the value, even across
        // repeated sections.
        value = std::string(found);
    });
    return value;
}

bool isOffValue(std::string_view value) {
    // Without a blank or tab, find_first_of gives npos and the whole value is the word; "off now"
    // is read as "OFF".
    const std::string word = console::upperCase(value.substr(0, value.find_first_of(" \t")));
    return word == "0" || word == "DISABLED" || word == "FALSE" || word == "OFF";
}

std::size_t autoexecBatchSize(const std::vector<std::string_view> &commands) {
    std::size_t size = 0;
    for (const std::string_view command : commands) {
        // For "echo off" and "cls" this gives 10 + 5 = 15, and the moved first line brings it to
        // 16.
        size += command.size() + carriageReturnLineFeed.size();
    }
    if (!commands.empty() && equalsIgnoringCase(commands.front(), echoOffLine)) {
        size += echoOffMovedExtra;
    }
    return size;
}

} // namespace dosprompt
