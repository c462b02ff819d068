#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dosprompt {

// The prompt DOS uses when none is set, and after a PROMPT command without text.
inline constexpr std::string_view defaultPromptText = "$P$G";

// The command that sets the prompt in force after a batch file has run.
struct PromptLine {
    std::string line; // as written, without its line end
    std::string text; // the PROMPT text it sets
};

// The last PROMPT command among the file's lines up to its first end-of-file byte (1A):
// "PROMPT" in any case, with an optional "@" before it, then a blank, a tab, "=", "," or ";"
// and the text after those; or "SET PROMPT=" and the text after the "=" (a SET line with a
// second "=" is refused by DOS and sets nothing). No text at all brings back DOS's default.
std::optional<PromptLine> findPromptLine(std::string_view fileContents);

} // namespace dosprompt
