#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace dosprompt {

// One table made of others one after the other, for the tables of several DOSes that share
// rows: each row is written once.
template <typename Row, std::size_t... Sizes>
constexpr std::array<Row, (Sizes + ...)> joinedTables(const std::array<Row, Sizes> &...tables) {
    std::array<Row, (Sizes + ...)> joined{};
    auto at = joined.begin();
    ((at = std::ranges::copy(tables, at).out), ...);
    return joined;
}

} // namespace dosprompt
