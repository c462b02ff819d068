/*
 * Decides whether a typed line is exactly one text field by cutting the field out and then
 * requiring that only blanks remain.
 */
#include "console/editor/FieldRule.hpp"

#include <algorithm>

namespace console {

namespace {

constexpr char quote = '"';
constexpr char comma = ',';
constexpr char space = ' ';

bool isBlank(char character) {
    return character == ' ' || character == '\t' || character == '\n';
}

std::size_t skipBlanks(std::string_view line, std::size_t from) {
    while (from < line.size() && isBlank(line[from])) {
        ++from;
    }
    return from;
}

} // namespace

std::optional<std::string> singleField(std::string_view line) {
    const std::size_t start = skipBlanks(line, 0);
    std::string field;
    std::size_t after;
    if (start < line.size() && line[start] == quote) {
        const std::size_t closing = line.find(quote, start + 1);
        // Without a closing quote the field runs to the end of the line, blanks included.
        const std::size_t end = closing == std::string_view::npos ? line.size() : closing;
        field = line.substr(start + 1, end - start - 1);
        after = closing == std::string_view::npos ? line.size() : closing + 1;
    } else {
        const std::size_t end = std::min(line.find(comma, start), line.size());
        field = line.substr(start, end - start);
        // For a field of spaces only, npos + 1 wraps to 0 and everything is erased, so a blank
        // line gives an empty field, not a refusal.
        field.erase(field.find_last_not_of(space) + 1);
        after = end;
    }
    // In "a,b" this stops at the comma and refuses the line; even "a," is refused.
    if (skipBlanks(line, after) != line.size()) {
        return std::nullopt;
    }
    return field;
}

} // namespace console
