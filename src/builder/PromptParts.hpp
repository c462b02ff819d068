#pragma once

#include <array>
#include <string>

namespace builder {

inline constexpr int partCapacity = 100;

// The chosen parts in the order chosen; slots 1 to nextPart - 1 are filled.
struct PromptParts {
    std::array<std::string, partCapacity + 1> parts;
    int nextPart = 1;

    bool full() const { return nextPart > partCapacity; }
    bool empty() const { return nextPart == 1; }
    // Stores the part in the next free slot. Refuses it, giving false, once all 100 slots are
    // taken: a part never lands outside the list.
    bool store(std::string part);
};

// The PROMPT line the parts make, as it is saved: "PROMPT " and every part in the order
// chosen, with nothing between them; but a blank or delimiter that starts the text, and a
// blank that ends the line, get a code that shows nothing beside them, so that no DOS skips
// or trims them (MS-DOS skips every delimiter after the word, DOSBox-X trims the line's end).
std::string promptLine(const PromptParts &prompt);

} // namespace builder
