/*
 * Names a DOSBox-X configuration for the user and puts the PROMPT line into its text. The edit
 * itself is withPromptLine's: the code here passes it the file's bytes through a HostFileRewrite,
 * and turns a refusal into the console error that the rewrite gets in place of a new text.
 */
#include "builder/ConfigurationSave.hpp"

#include "dosprompt/AutoexecEdit.hpp"
#include "dosprompt/DosboxConfig.hpp"

#include <algorithm>
#include <filesystem>

namespace builder {

namespace {

constexpr std::string_view targetStart = "[autoexec] of ";
constexpr std::string_view unnamedTarget = "your DOSBox-X configuration";
// The question's row holds "any other key to add this to " and the target in 79 columns.
constexpr std::size_t longestShownName = 79 - 29 - targetStart.size();

// Bytes above '~' fail whether char is signed or not: as negative values they lie below the blank.
bool shownAsItIs(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char character) { return character >= ' ' && character <= '~'; });
}

console::ErrorCode refusalCode(dosprompt::AutoexecRefusal refusal) {
    switch (refusal) {
    case dosprompt::AutoexecRefusal::notText:
        return console::ErrorCode::badFileNumber;
    case dosprompt::AutoexecRefusal::sectionFull:
        return console::ErrorCode::diskFull;
    case dosprompt::AutoexecRefusal::notOneLine:
        break;
    }
    return console::ErrorCode::illegalFunctionCall;
}

} // namespace

std::string autoexecTarget(std::string_view hostPath) {
    const std::string name = std::filesystem::path(hostPath).filename().string();
    // A name may have 79 - 29 - 14 = 36 characters; one of 37 gives way to the general wording,
    // whose 27 characters fit the row.
    const bool fits = !name.empty() && name.size() <= longestShownName && shownAsItIs(name);
    return std::string(targetStart) + (fits ? name : std::string(unnamedTarget));
}

void addToAutoexec(console::HostFileRewrite &configuration, std::string_view promptLine,
                   const dosprompt::DosModel &dos) {
    configuration.rewrite(
        dosprompt::largestConfigurationFile + 1,
        [&](std::string_view bytes) -> std::variant<std::string, console::ErrorCode> {
            auto edited = dosprompt::withPromptLine(bytes, promptLine, dos);
            if (const auto *refusal = std::get_if<dosprompt::AutoexecRefusal>(&edited)) {
                return refusalCode(*refusal);
            }
            return std::get<std::string>(std::move(edited));
        });
}

} // namespace builder
