#pragma once

namespace builder {
struct Menu {};
} // namespace builder
