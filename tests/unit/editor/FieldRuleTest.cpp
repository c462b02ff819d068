/*
 * Checks how singleField turns a typed line into one field: outer blanks and enclosing quotes go,
 * blanks and commas inside quotes stay, and a comma outside quotes or anything but blanks after a
 * closing quote gives no field.
 */
#include "console/editor/FieldRule.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct FieldCase {
    std::string line;
    std::optional<std::string> field; // nothing: "?Redo from start"
};

TEST(FieldRule, TakesTheLineAsOneField) {
    const std::vector<FieldCase> cases{
        {"", ""},
        {"   ", ""},
        {"TEST.BAT", "TEST.BAT"},
        {"   TEST.BAT   ", "TEST.BAT"},
        {"\t\n TEST.BAT", "TEST.BAT"},
        {"MY FILE.BAT ", "MY FILE.BAT"},
        {"A\"B", "A\"B"},
        {"\"  MY, FILE  \"", "  MY, FILE  "},
        {"  \"quoted\"  ", "quoted"},
        {"\"quoted\"\t", "quoted"},
        {"\"no closing quote, kept", "no closing quote, kept"},
        {"\"\"", ""},
        {"\"", ""},
        {"A,B", std::nullopt},
        {"A,", std::nullopt},
        {",", std::nullopt},
        {"  ,  ", std::nullopt},
        {"\"A\",B", std::nullopt},
        {"\"A\",", std::nullopt},
        {"\"A\" B", std::nullopt},
        {"\"A\"B", std::nullopt},
        {"\"A\"\"B\"", std::nullopt},
    };
    for (const FieldCase &fieldCase : cases) {
        // One loop runs all cases, so the trace names the failing line, with brackets to make its
        // outer blanks visible.
        SCOPED_TRACE("line [" + fieldCase.line + "]");
        EXPECT_EQ(console::singleField(fieldCase.line), fieldCase.field);
    }
}

} // namespace
