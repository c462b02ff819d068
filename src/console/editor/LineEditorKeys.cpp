/*
 * Reduces the bytes of a key to the one code the line editor acts on: a non-zero first byte is the
 * code itself, while a zero first byte marks an extended key whose second byte is a scan code to
 * look up in the table.
 */
#include "console/editor/LineEditorKeys.hpp"

#include <array>

namespace console {

namespace {

struct ExtendedKey {
    unsigned char scanCode;
    unsigned char editorCode;
};

constexpr std::array<ExtendedKey, 13> extendedKeys{{
    {82, editorKey::insert},
    {83, editorKey::del},
    {79, editorKey::end},
    {117, editorKey::ctrlEnd},
    {77, editorKey::right},
    {75, editorKey::left},
    {71, editorKey::home},
    {119, editorKey::ctrlHome},
    {72, editorKey::up},
    {80, editorKey::down},
    {115, editorKey::ctrlLeft},
    {116, editorKey::ctrlRight},
    {118, editorKey::ctrlPgDnCharacter},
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
    if (key.size() < 2) {
        return std::nullopt;
    }
    const auto scanCode = static_cast<unsigned char>(key[1]);
    // The bytes 0, 75 give editorKey::left, which is 29; a scan code without a row falls through
    // to nothing.
    for (const ExtendedKey &extended : extendedKeys) {
        if (extended.scanCode == scanCode) {
            return extended.editorCode;
        }
    }
    return std::nullopt;
}

} // namespace console
