#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

// The line taken as one text field: leading blanks skipped; in double quotes, the text up to
// the closing quote or the line's end; else the text up to the first comma, trailing spaces
// removed. Nothing when anything but blanks follows the field.
std::optional<std::string> singleField(std::string_view line);

} // namespace console
