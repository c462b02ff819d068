#pragma once

#include <string>
#include <string_view>

namespace console {

// A description's sequence with its parameters filled in, as the terminal database's little
// language says (`%p1%d` and the rest); empty for a sequence the language cannot fill in.
// On a system with the terminal database its own interpreter does it; where there is none,
// the program's.
std::string withParameters(std::string_view sequence, int first, int second = 0);

} // namespace console
