#pragma once

#include <string>
#include <string_view>

namespace console {

// The program's text is UTF-8; Windows' calls take and give UTF-16. Text that is no valid UTF-8
// (or UTF-16) gives an empty string.
std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

} // namespace console
