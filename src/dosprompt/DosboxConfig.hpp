#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosprompt {

// A DOSBox-X configuration file read as DOSBox-X reads it (Config::ParseConfigFile in its
// src/misc/setup.cpp): line by line up to each line feed, every line trimmed at both ends,
// blank lines and lines starting with "#" dropped, "[name]" starting a section.

// The largest configuration read: DOSBox-X's own full reference configuration, every setting
// with its comments, is under 300 KB.
inline constexpr std::size_t largestConfigurationFile = 4 * 1024 * 1024;

// One line as the file holds it.
struct ConfigLine {
    std::size_t start = 0;    // where it starts in the file
    std::string_view text;    // without its line end
    std::string_view lineEnd; // "\r\n", "\n", or nothing for a last line without one
};

// The file's lines in order; a file that ends with a line end has no empty line after it.
std::vector<ConfigLine> configLines(std::string_view file);

// The line end the file uses: that of its first line, a line feed for a file without any.
std::string_view lineEndOf(const std::vector<ConfigLine> &lines);

// Whether DOSBox-X can read the bytes as a configuration: no NUL byte (DOSBox-X keeps the
// [autoexec] section as a C string, so a NUL would cut off everything after it) and no larger
// than largestConfigurationFile.
bool isTextConfiguration(std::string_view file);

// What DOSBox-X keeps of a line: a "#DOSBOX-X:" or "#DOSBOX-X-ADV:" mark at its start taken
// off, blanks, tabs, form feeds and carriage returns trimmed from both ends; nothing when it
// drops the line (blank, or a comment starting with "#").
std::optional<std::string_view> keptText(std::string_view line);

// One command of the [autoexec] section, as DOSBox-X keeps it.
struct AutoexecCommand {
    std::size_t lineIndex = 0; // among configLines
    std::string_view command;
};

// Every [autoexec] section of the file (the name in any case; DOSBox-X runs the lines of all
// of them, in file order, as one section).
struct AutoexecSection {
    std::vector<AutoexecCommand> commands;
    // The line "[autoexec]" that starts the file's last such section; none without one.
    std::optional<std::size_t> lastHeaderIndex;
};

AutoexecSection autoexecSection(const std::vector<ConfigLine> &lines);

// The value of a setting ("name = value", the name in any case) of a section, as the last line
// that sets it gives it, trimmed and out of its quotes (Section_prop::HandleInputline in
// src/misc/setup.cpp); none where no line sets it.
std::optional<std::string> settingValue(const std::vector<ConfigLine> &lines,
                                        std::string_view section, std::string_view setting);

// Whether DOSBox-X reads a yes-or-no setting's value as no: its first word "0", "disabled",
// "false" or "off", in any case (Value::set_bool in src/misc/setup.cpp).
bool isOffValue(std::string_view value);

// How many bytes the commands take in DOSBox-X's Z:\AUTOEXEC.BAT: each with a CR LF
// (AutoexecObject::CreateAutoexec in src/shell/shell.cpp), and a first line that is exactly
// "echo off" moved to the front as "@echo off" (the AUTOEXEC module there).
std::size_t autoexecBatchSize(const std::vector<std::string_view> &commands);

} // namespace dosprompt
