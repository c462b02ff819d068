#pragma once

#include <optional>
#include <string>

namespace e2e {

// A string capability of a terminal description as the terminfo database holds it, the
// extended ones (kLFT5 and the like) included: for a key, the bytes the terminal sends for
// it. Nothing when the description does not define it.
std::optional<std::string> terminfoString(const std::string &term, const std::string &capability);

} // namespace e2e
