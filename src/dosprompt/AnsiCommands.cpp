#include "dosprompt/AnsiCommands.hpp"

#include <algorithm>

namespace dosprompt {

AnsiAction ansiActionFor(std::uint8_t command) {
    const auto *found =
        std::ranges::find(ansiCommands, static_cast<char>(command), &AnsiCommandEntry::command);
    return found == ansiCommands.end() ? AnsiAction::notACommand : found->action;
}

const AttributeEntry *ansiAttributeFor(std::uint8_t parameter) {
    const auto *found = std::ranges::find(ansiAttributes, parameter, &AttributeEntry::parameter);
    return found == ansiAttributes.end() ? nullptr : found;
}

std::uint8_t withAttribute(std::uint8_t attribute, std::uint8_t parameter) {
    const AttributeEntry *entry = ansiAttributeFor(parameter);
    return entry == nullptr ? attribute
                            : static_cast<std::uint8_t>((attribute & entry->keep) | entry->add);
}

} // namespace dosprompt
