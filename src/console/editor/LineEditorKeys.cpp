#include "console/editor/LineEditorKeys.hpp"

#include "console/keyboard/PcKeys.hpp"

#include <array>

namespace console {

namespace {

struct ExtendedKey {
    NamedKey key;
    Modifiers modifiers;
    unsigned char editorCode;
};

constexpr Modifiers ctrl{.ctrl = true};

constexpr std::array<ExtendedKey, 13> extendedKeys{{
    {NamedKey::insert, {}, editorKey::insert},
    {NamedKey::del, {}, editorKey::del},
    {NamedKey::end, {}, editorKey::end},
    {NamedKey::end, ctrl, editorKey::ctrlEnd},
    {NamedKey::right, {}, editorKey::right},
    {NamedKey::left, {}, editorKey::left},
    {NamedKey::home, {}, editorKey::home},
    {NamedKey::home, ctrl, editorKey::ctrlHome},
    {NamedKey::up, {}, editorKey::up},
    {NamedKey::down, {}, editorKey::down},
    {NamedKey::left, ctrl, editorKey::ctrlLeft},
    {NamedKey::right, ctrl, editorKey::ctrlRight},
    {NamedKey::pageDown, ctrl, editorKey::ctrlPgDnCharacter},
}};

} // namespace

std::optional<unsigned char> lineEditorCode(const KeyText &key) {
    if (key.empty()) {
        return std::nullopt;
    }
    const auto first = static_cast<unsigned char>(key[0]);
    if (first != 0) {
        return first;
    }
    for (const ExtendedKey &extended : extendedKeys) {
        if (pcKey(extended.key, extended.modifiers) == key) {
            return extended.editorCode;
        }
    }
    return std::nullopt;
}

} // namespace console
