#pragma once

#include "console/keyboard/PcKeys.hpp"

#include <array>

namespace console {

// A key capability of a terminal description (terminfo) and the key it names.
struct KeyCapability {
    // Case is part of the name: "kend" is End alone, while "kEND" is Shift-End.
    const char *name;
    NamedKey key;
    // What the capability itself implies. When a sequence matches after one more Esc, the decoder
    // adds Alt to these, so a plain entry such as "kcuu1" also serves Alt-Up.
    Modifiers modifiers;
};

// The key capabilities the decoder looks sequences up in: the plain keys, their shifted
// forms, and the Alt (3) and Ctrl (5) forms some descriptions add. The keypad's corner keys
// and Enter (ka1, ka3, kc1, kc3, kent) are left out: the keypad gives its characters whatever
// the description says of them.
inline constexpr std::array<KeyCapability, 66> keyCapabilities{{
    {"kcuu1", NamedKey::up, noModifier},         {"kcud1", NamedKey::down, noModifier},
    {"kcuf1", NamedKey::right, noModifier},      {"kcub1", NamedKey::left, noModifier},
    {"khome", NamedKey::home, noModifier},       {"kend", NamedKey::end, noModifier},
    {"kpp", NamedKey::pageUp, noModifier},       {"knp", NamedKey::pageDown, noModifier},
    {"kich1", NamedKey::insert, noModifier},     {"kdch1", NamedKey::del, noModifier},
    {"kfnd", NamedKey::home, noModifier},        {"kslt", NamedKey::end, noModifier},
    {"kcbt", NamedKey::backTab, noModifier},     {"kf1", NamedKey::f1, noModifier},
    {"kf2", NamedKey::f2, noModifier},           {"kf3", NamedKey::f3, noModifier},
    {"kf4", NamedKey::f4, noModifier},           {"kf5", NamedKey::f5, noModifier},
    {"kf6", NamedKey::f6, noModifier},           {"kf7", NamedKey::f7, noModifier},
    {"kf8", NamedKey::f8, noModifier},           {"kf9", NamedKey::f9, noModifier},
    {"kf10", NamedKey::f10, noModifier},         {"kf11", NamedKey::f11, noModifier},
    {"kf12", NamedKey::f12, noModifier},         {"kri", NamedKey::up, shiftModifier},
    {"kind", NamedKey::down, shiftModifier},     {"kRIT", NamedKey::right, shiftModifier},
    {"kLFT", NamedKey::left, shiftModifier},     {"kHOM", NamedKey::home, shiftModifier},
    {"kEND", NamedKey::end, shiftModifier},      {"kPRV", NamedKey::pageUp, shiftModifier},
    {"kNXT", NamedKey::pageDown, shiftModifier}, {"kIC", NamedKey::insert, shiftModifier},
    {"kDC", NamedKey::del, shiftModifier},       {"kUP", NamedKey::up, shiftModifier},
    {"kDN", NamedKey::down, shiftModifier},      {"kUP3", NamedKey::up, altModifier},
    {"kDN3", NamedKey::down, altModifier},       {"kRIT3", NamedKey::right, altModifier},
    {"kLFT3", NamedKey::left, altModifier},      {"kHOM3", NamedKey::home, altModifier},
    {"kEND3", NamedKey::end, altModifier},       {"kPRV3", NamedKey::pageUp, altModifier},
    {"kNXT3", NamedKey::pageDown, altModifier},  {"kIC3", NamedKey::insert, altModifier},
    {"kDC3", NamedKey::del, altModifier},        {"kUP5", NamedKey::up, ctrlModifier},
    {"kDN5", NamedKey::down, ctrlModifier},      {"kRIT5", NamedKey::right, ctrlModifier},
    {"kLFT5", NamedKey::left, ctrlModifier},     {"kHOM5", NamedKey::home, ctrlModifier},
    {"kEND5", NamedKey::end, ctrlModifier},      {"kPRV5", NamedKey::pageUp, ctrlModifier},
    {"kNXT5", NamedKey::pageDown, ctrlModifier}, {"kIC5", NamedKey::insert, ctrlModifier},
    {"kDC5", NamedKey::del, ctrlModifier},       {"kb2", NamedKey::begin, noModifier},
    {"kbeg", NamedKey::begin, noModifier},       {"kBEG", NamedKey::begin, shiftModifier},
    {"kBEG3", NamedKey::begin, altModifier},     {"kBEG5", NamedKey::begin, ctrlModifier},
    {"kHOM2", NamedKey::home, shiftModifier},    {"kEND2", NamedKey::end, shiftModifier},
    {"kRIT2", NamedKey::right, shiftModifier},   {"kLFT2", NamedKey::left, shiftModifier},
}};

} // namespace console
