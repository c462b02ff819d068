#include "builder/EndNotice.hpp"

#include "dosprompt/PrintableText.hpp"

namespace builder {

namespace {

// How much of the line on either side of the DOS's cut the notice shows.
constexpr std::size_t cutContext = 12;

// For a saved line longer than the DOS runs, its length and where the DOS cuts it.
std::string cutNotice(const PromptParts &prompt, const dosprompt::DosModel &dos) {
    const std::string line = promptLine(prompt);
    if (dos.pastLineLimit != dosprompt::PastLineLimit::cut || line.size() <= dos.keptLineLength) {
        return {};
    }
    const std::size_t cut = dos.keptLineLength;
    return "; the line has " + std::to_string(line.size()) + " characters and " +
           std::string(dos.title) + " runs only the first " + std::to_string(cut) + ", up to \"" +
           dosprompt::printable(line.substr(cut - cutContext, cutContext)) + "\", losing \"" +
           dosprompt::printable(line.substr(cut, cutContext)) + "\" on";
}

} // namespace

std::optional<EndNotice> endNotice(const PromptParts &prompt,
                                   const std::optional<std::string> &savedHostPath,
                                   const dosprompt::DosModel &dos) {
    if (savedHostPath) {
        return EndNotice{NoticeStream::standardOutput,
                         "saved to " + dosprompt::withControlsShown(*savedHostPath) +
                             cutNotice(prompt, dos)};
    }
    if (prompt.empty()) {
        return std::nullopt;
    }
    // The parts are code page text: its upper half shown as the glyphs, not as host bytes.
    return EndNotice{NoticeStream::standardError,
                     "not saved: " + dosprompt::printable(promptLine(prompt))};
}

} // namespace builder
