// --explain and --preview read a prompt the same way: after each part of the explanation,
// the colours it names as in force are the ones the preview draws the next character in.
#include "PreviewPrompts.hpp"
#include "PreviewTable.hpp"
#include "dosprompt/Explanation.hpp"
#include "dosprompt/PromptPreview.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NamedPrompt {
    std::string name;
    std::string prompt;
};

void PrintTo(const NamedPrompt &c, std::ostream *out) {
    *out << c.name;
}

std::vector<NamedPrompt> everyPreviewPrompt() {
    std::vector<NamedPrompt> prompts;
    for (const auto &c : preview_table::previewTextCases()) {
        prompts.push_back({std::string("unit_") + c.name, c.prompt});
    }
    for (const auto &c : preview_table::previewColourCases()) {
        prompts.push_back({std::string("unit_") + c.name, c.prompt});
    }
    for (const auto &c : testing_support::previewPrompts(DOS_PREVIEW_PROMPTS)) {
        std::string name = "dos_";
        for (const char character : c.name) {
            name += character == '-' ? '_' : character;
        }
        prompts.push_back({name, testing_support::inCodePage437(c.prompt)});
    }
    return prompts;
}

// The colours in force as the explanation's words name them.
struct NamedColours {
    int foreground = console::PcColour::white;
    int background = console::PcColour::black;
    bool bold = false;
    bool blink = false;
    // Whether the part just followed named its foreground by its light name; nothing when it
    // named none.
    std::optional<bool> namedLight;
};

// The PC colour numbers of the ANSI colours 0 to 7, as the explanation names them dark,
// light and as a background.
constexpr std::array<int, 8> pcNumbers{0, 4, 2, 6, 1, 5, 3, 7};
const std::array<std::string, 8> darkNames{
    "Black", "Red",     "Green", "Brown (yellow when bright)",
    "Blue",  "Magenta", "Cyan",  "Light grey (white when bright)"};
const std::array<std::string, 8> lightNames{"Dark grey",  "Light red",     "Light green", "Yellow",
                                            "Light blue", "Light magenta", "Light cyan",  "White"};
const std::array<std::string, 8> backgroundNames{"Black", "Red",     "Green", "Brown",
                                                 "Blue",  "Magenta", "Cyan",  "Light grey"};

bool isLightName(const std::string &name) {
    return std::find(lightNames.begin(), lightNames.end(), name) != lightNames.end();
}

std::optional<int> colourNamed(const std::string &name, bool background) {
    for (std::size_t colour = 0; colour < pcNumbers.size(); ++colour) {
        if (background ? name == backgroundNames[colour]
                       : name == darkNames[colour] || name == lightNames[colour]) {
            return pcNumbers[colour];
        }
    }
    return std::nullopt;
}

bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Follows one part's words; false where they name something this reading does not follow
// (reverse, concealed, underline, an unfinished sequence), after which the colours are not
// checked.
bool follow(NamedColours &colours, const std::string &meaning) {
    colours.namedLight.reset();
    std::istringstream items(meaning);
    std::string item;
    while (std::getline(items, item, ',')) {
        if (item.front() == ' ') {
            item.erase(0, 1);
        }
        if (item == "Reset (light grey on black)") {
            colours = NamedColours{};
        } else if (item == "Bold (bright foreground)") {
            colours.bold = true;
        } else if (item == "Blink") {
            colours.blink = true;
        } else if (endsWith(item, " foreground") &&
                   colourNamed(item.substr(0, item.size() - 11), false)) {
            colours.foreground = *colourNamed(item.substr(0, item.size() - 11), false);
            colours.namedLight = isLightName(item.substr(0, item.size() - 11));
        } else if (endsWith(item, " background") &&
                   colourNamed(item.substr(0, item.size() - 11), true)) {
            colours.background = *colourNamed(item.substr(0, item.size() - 11), true);
        } else if (item.starts_with("Reverse") || item.starts_with("Concealed") ||
                   item.starts_with("Underline") || item.starts_with("Unfinished")) {
            return false;
        }
    }
    return true;
}

class ExplanationAgreesWithPreviewTest : public ::testing::TestWithParam<NamedPrompt> {};

TEST_P(ExplanationAgreesWithPreviewTest, ThePreviewDrawsInTheColoursTheExplanationNames) {
    const std::string &prompt = GetParam().prompt;
    const std::vector<dosprompt::ExplainedPart> parts = dosprompt::explainPrompt(prompt);
    std::string explained;
    for (const auto &part : parts) {
        explained += part.written;
    }
    ASSERT_EQ(explained, prompt) << "the parts together are not the prompt";

    dosprompt::DosMachine machine;
    NamedColours colours;
    std::string upToHere;
    for (const auto &part : parts) {
        upToHere += part.written;
        if (!follow(colours, part.meaning)) {
            return;
        }
        if (part.written == "$") {
            continue; // a "$" at the very end would make a code with what follows
        }
        // The third prompt's "@" is drawn last, at the top left, in the colours in force
        // after the part.
        const console::Screen screen = dosprompt::previewScreen(upToHere + "$e[H@", machine);
        const console::Cell &cell = screen.cell(1, 1);
        if (colours.namedLight) {
            EXPECT_EQ(*colours.namedLight, colours.bold)
                << "\"" << part.meaning << "\" names the foreground as "
                << (*colours.namedLight ? "light" : "dark") << " after \"" << upToHere << "\"";
        }
        const int foreground = colours.foreground + (colours.bold ? 8 : 0);
        EXPECT_EQ(cell.character, '@') << "after " << upToHere;
        EXPECT_EQ(int{cell.foreground}, foreground)
            << "after \"" << upToHere << "\", explained as \"" << part.meaning << "\"";
        EXPECT_EQ(int{cell.background}, colours.background)
            << "after \"" << upToHere << "\", explained as \"" << part.meaning << "\"";
        EXPECT_EQ(cell.blink, colours.blink)
            << "after \"" << upToHere << "\", explained as \"" << part.meaning << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPreviewPrompt, ExplanationAgreesWithPreviewTest,
                         ::testing::ValuesIn(everyPreviewPrompt()),
                         [](const auto &info) { return info.param.name; });

} // namespace
