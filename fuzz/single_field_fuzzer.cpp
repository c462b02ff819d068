// Any line through the field rule: the field is the line's text as the rule cuts it, never a
// crash, and a field put back in double quotes reads as itself.
//
// Input: the line, byte for byte.
#include "FuzzInput.hpp"

#include "console/editor/LineEditor.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace {

using fuzzing::check;

constexpr char quote = '"';
constexpr char comma = ',';

bool isBlank(char character) {
    return character == ' ' || character == '\t' || character == '\n';
}

std::size_t skipBlanks(std::string_view line, std::size_t from) {
    while (from < line.size() && isBlank(line[from])) {
        ++from;
    }
    return from;
}

bool onlyBlanksFrom(std::string_view line, std::size_t from) {
    return skipBlanks(line, from) == line.size();
}

void checkField(std::string_view line) {
    const std::optional<std::string> field = console::singleField(line);
    const std::size_t start = skipBlanks(line, 0);

    if (start < line.size() && line[start] == quote) {
        const std::size_t closing = line.find(quote, start + 1);
        const std::size_t end = closing == std::string_view::npos ? line.size() : closing;
        const bool single = closing == std::string_view::npos || onlyBlanksFrom(line, closing + 1);
        check(field.has_value() == single,
              "a quoted field is refused, or one with text after its quote taken");
        if (field) {
            check(field->find(quote) == std::string::npos, "a quoted field holds a quote");
            check(*field == line.substr(start + 1, end - start - 1),
                  "a quoted field is not the text between its quotes");
        }
        return;
    }

    const bool single = line.find(comma, start) == std::string_view::npos;
    check(field.has_value() == single, "an unquoted field is refused, or one with a comma taken");
    if (!field) {
        return;
    }
    check(field->find(comma) == std::string::npos, "an unquoted field holds a comma");
    check(field->empty() || field->back() != ' ', "an unquoted field ends in a space");
    check(field->empty() || !isBlank(field->front()), "an unquoted field starts with a blank");
    check(line.substr(start, field->size()) == *field,
          "an unquoted field is not the start of the line after its blanks");
    check(line.substr(start + field->size()).find_first_not_of(' ') == std::string_view::npos,
          "an unquoted field lost more than trailing spaces");

    // Read again, a field is itself.
    check(console::singleField(*field) == field, "an unquoted field read again changed");
    if (field->find(quote) == std::string::npos) {
        const std::string quoted = std::string(1, quote) + *field + quote;
        check(console::singleField(quoted) == field, "a field in quotes did not read as itself");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    checkField(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
