#pragma once

#include "console/Terminal.hpp"

namespace bench {

// A terminal that shows nothing and never has keys: the console model on its own.
class NullTerminal final : public console::Terminal {
public:
    void show(const console::Screen &) override {}
    void takeKeys(console::KeyQueue &) override {}
    void waitForInput(std::optional<console::TimePoint>) override {}
    void sound(const console::Tone &) override {}
};

} // namespace bench
