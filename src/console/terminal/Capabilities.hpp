#pragma once

#include <string>

namespace console {

// The current terminal description's string capability without its padding, empty when it
// has none.
std::string stringCapability(const char *name);
bool flagCapability(const char *name);
// The number, or a negative value when the description has none.
int numberCapability(const char *name);

struct TerminalTypeFacts {
    bool known = false;        // the terminal database has the type in TERM
    bool placesCursor = false; // it can move the cursor to any row and column
};
// Loads the description of the type in TERM for the terminal on the descriptor; the
// capabilities above come from it until it is released.
TerminalTypeFacts loadTerminalDescription(int fd);
void releaseTerminalDescription();

} // namespace console
