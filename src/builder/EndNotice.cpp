#include "builder/EndNotice.hpp"

#include "dosprompt/PrintableText.hpp"

namespace builder {

std::optional<EndNotice> endNotice(const PromptParts &prompt,
                                   const std::optional<std::string> &savedHostPath) {
    if (savedHostPath) {
        return EndNotice{NoticeStream::standardOutput,
                         "saved to " + dosprompt::withControlsShown(*savedHostPath)};
    }
    if (prompt.empty()) {
        return std::nullopt;
    }
    // The parts are code page text: its upper half shown as the glyphs, not as host bytes.
    return EndNotice{NoticeStream::standardError,
                     "not saved: " + dosprompt::printable(promptLine(prompt))};
}

} // namespace builder
