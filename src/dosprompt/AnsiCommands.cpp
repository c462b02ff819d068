/*
 * Looks up a sequence's command characters and attribute parameters in the tables of the given
 * driver, by linear search. What the table lacks comes back as notACommand, a null entry or an
 * unchanged attribute.
 */
#include "dosprompt/AnsiCommands.hpp"

#include <algorithm>

namespace dosprompt {

AnsiAction ansiActionFor(std::uint8_t command, const ConsoleDriver &driver) {
    const auto found =
        std::ranges::find(driver.commands, static_cast<char>(command), &AnsiCommandEntry::command);
    return found == driver.commands.end() ? AnsiAction::notACommand : found->action;
}

const AttributeEntry *ansiAttributeFor(std::uint8_t parameter, const ConsoleDriver &driver) {
    const auto found = std::ranges::find(driver.attributes, parameter, &AttributeEntry::parameter);
    return found == driver.attributes.end() ? nullptr : &*found;
}

std::uint8_t withAttribute(std::uint8_t attribute, std::uint8_t parameter,
                           const ConsoleDriver &driver) {
    const AttributeEntry *entry = ansiAttributeFor(parameter, driver);
    // Red (31) on bright light grey 0x0f: 0x0f & 0xf8 leaves 0x08, | 0x04 gives 0x0c.
    return entry == nullptr ? attribute
                            : static_cast<std::uint8_t>((attribute & entry->keep) | entry->add);
}

} // namespace dosprompt
