#include "builder/PromptParts.hpp"

namespace builder {

bool PromptParts::store(std::string part) {
    if (full()) {
        return false;
    }
    parts[static_cast<std::size_t>(nextPart)] = std::move(part);
    ++nextPart;
    return true;
}

} // namespace builder
