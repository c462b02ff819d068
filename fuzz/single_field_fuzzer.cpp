// Any line through the field rule: never a crash, and what holds for every field whatever the
// line: it is a piece of the line, it reads back as itself, alone and in double quotes, and
// blanks before the line change nothing. The fields of particular lines are the table in
// tests/unit/editor/FieldRuleTest.cpp.
//
// Input: the line, byte for byte.
#include "FuzzInput.hpp"

#include "console/editor/FieldRule.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace {

using fuzzing::check;

constexpr char quote = '"';
constexpr char comma = ',';
constexpr std::string_view blanks = " \t\n";

bool startsQuoted(std::string_view line) {
    const std::size_t first = line.find_first_not_of(blanks);
    return first != std::string_view::npos && line[first] == quote;
}

void checkField(std::string_view line) {
    const std::optional<std::string> field = console::singleField(line);

    for (const char blank : blanks) {
        check(console::singleField(std::string(1, blank) + std::string(line)) == field,
              "a blank before the line changed its field");
    }
    if (!startsQuoted(line)) {
        check(field.has_value() == (line.find(comma) == std::string_view::npos),
              "an unquoted line is refused without a comma, or taken with one");
    }
    if (!field) {
        return;
    }
    check(line.find(*field) != std::string_view::npos, "the field is no piece of the line");
    if (field->find(quote) == std::string::npos) {
        const std::string quoted = std::string(1, quote) + *field + quote;
        check(console::singleField(quoted) == field, "a field in quotes did not read as itself");
    }
    if (startsQuoted(line)) {
        check(field->find(quote) == std::string::npos, "a quoted field holds a quote");
        return;
    }
    check(field->empty() || field->back() != ' ', "an unquoted field ends in a space");
    check(field->find_first_of(blanks) != 0, "an unquoted field starts with a blank");
    check(console::singleField(*field) == field, "an unquoted field read again changed");
    check(console::singleField(std::string(line) + "  ") == field,
          "spaces after an unquoted field changed it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    checkField(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
