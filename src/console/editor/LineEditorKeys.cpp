/*
 * Turns the text of a key into the one-byte code the line editor switches on: a nonzero first byte
 * is the code itself, and a key that starts with 0 is looked up in a table of extended keys.
 */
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

// The size must match the rows: a larger one would add zeroed entries that take part in the
// search.
constexpr std::array<ExtendedKey, 13> extendedKeys{{
    {NamedKey::insert, noModifier, editorKey::insert},
    {NamedKey::del, noModifier, editorKey::del},
    {NamedKey::end, noModifier, editorKey::end},
    {NamedKey::end, ctrlModifier, editorKey::ctrlEnd},
    {NamedKey::right, noModifier, editorKey::right},
    {NamedKey::left, noModifier, editorKey::left},
    {NamedKey::home, noModifier, editorKey::home},
    {NamedKey::home, ctrlModifier, editorKey::ctrlHome},
    {NamedKey::up, noModifier, editorKey::up},
    {NamedKey::down, noModifier, editorKey::down},
    {NamedKey::left, ctrlModifier, editorKey::ctrlLeft},
    {NamedKey::right, ctrlModifier, editorKey::ctrlRight},
    {NamedKey::pageDown, ctrlModifier, editorKey::ctrlPgDnCharacter},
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
        // The whole key text is compared, modifiers included: End gives 14, Ctrl-End gives 5, and
        // an extended key without a row falls through to nothing.
        if (pcKey(extended.key, extended.modifiers) == key) {
            return extended.editorCode;
        }
    }
    return std::nullopt;
}

} // namespace console
