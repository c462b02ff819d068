#pragma once

#include <array>
#include <string>

namespace builder {

struct DesignerState;

inline constexpr int partCapacity = 100;

// The chosen parts in the order chosen; slots 1 to nextPart - 1 are filled.
struct PromptParts {
    std::array<std::string, partCapacity + 1> parts;
    int nextPart = 1;

    bool full() const { return nextPart > partCapacity; }
    // Stores the part in the next free slot; the caller has made sure the list is not full.
    void store(std::string part);
};

inline constexpr int echoStripFirstRow = 15;
inline constexpr int echoStripLastRow = 24;

// Where the next echo goes on rows 15 to 24.
struct EchoStrip {
    int echoRow = echoStripFirstRow;
    int echoColumn = 1;
};

// Echoes entry k (1 to 23) on the strip and stores its part; entry 22 hands over to the colour
// chooser, which stores the part itself.
void addEntry(DesignerState &state, int k);

} // namespace builder
