#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "base/Value.h"
#include "content/ContentPath.h"
#include "content/TextFormat.h"

namespace {

struct FormatCase {
    const char* format;
    std::string expected;
};

TEST(TextFormat, FillsOnlyKnownPlaceholdersByOrderAndKind) {
    const FormatCase cases[] = {
        {"Round %d", "Round 3"},
        {"Round %i of %d", "Round 3 of 7"},
        {"%d%%", "3%"},
        {"100%% sure", "100% sure"},
        {"no placeholders", "no placeholders"},
        {"%d %d %d", "3 7 %d"},            // no value left: copied literally
        {"%n%n%n", "%n%n%n"},              // never interpreted
        {"%s%s%n", "37%n"},                // numbers written as text; %n kept
        {"%x %f %p %ld", "%x %f %p %ld"},  // unknown sequences stay as they are
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFormat::format(c.format, {3, 7}), c.expected) << c.format;
    }
}

TEST(TextFormat, TextPlaceholdersTakeTextsAndNumbers) {
    EXPECT_EQ(TextFormat::format("One %s prize", {"Golden Wheel"}), "One Golden Wheel prize");
    EXPECT_EQ(TextFormat::format("%@ has %d coins", {std::string("Ann"), 40}), "Ann has 40 coins");
    EXPECT_EQ(TextFormat::format("Round %s", {2}), "Round 2");
    // A text where a number is wanted is refused and the placeholder kept.
    EXPECT_EQ(TextFormat::format("More coins %d", {"%n"}), "More coins %d");
    // Values are inserted literally, never re-read as formats.
    EXPECT_EQ(TextFormat::format("%s and %d", {"%d%n", 5}), "%d%n and 5");
    EXPECT_EQ(TextFormat::format(static_cast<const stage::String*>(nullptr), {1}), "");
}

TEST(TextFormat, ExcerptCutsLongDocuments) {
    EXPECT_EQ(TextFormat::excerpt("short", 10), "short");
    EXPECT_EQ(TextFormat::excerpt("0123456789abc", 10), "0123456789...");
}

TEST(ContentPath, AcceptsOnlyPlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"atlas.plist", true}, {"sponsor_block_fg.png", true},  {"", false},
        {"..", false},         {"../../shared_prefs/x", false}, {"a/b.png", false},
        {"a\\b.png", false},   {"/etc/passwd", false},          {std::string("x\0.png", 6), false},
        {"name..png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContentPath::isPlainFileName(c.name), c.plain) << c.name;
        EXPECT_EQ(ContentPath::join("/cache", c.name).empty(), !c.plain) << c.name;
    }
    EXPECT_EQ(ContentPath::join("/cache/", "a.png"), "/cache/a.png");
    EXPECT_EQ(ContentPath::join("/cache", "a.png"), "/cache/a.png");
}

TEST(ContentPath, LanguageCodesAreTwoLowerCaseLetters) {
    const std::pair<std::string, std::string> cases[] = {
        {"fr", "fr"},  {"en", "en"}, {"", "en"},    {"FR", "en"},
        {"fra", "en"}, {"f", "en"},  {"../", "en"}, {"e1", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(ContentPath::safeLanguageCode(c.first), c.second);
}

}  // namespace

namespace {

// Random formats over the characters that matter: whatever the text, only the
// four placeholders are filled, each value at most once, and every other byte
// is copied as it stands.
TEST(TextFormat, RandomFormatsNeverInterpretOtherSequences) {
    const char alphabet[] = {'%', 'n', 's', 'd', 'i', '@', 'x', ' ', 'A', '\0', 'l'};
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 2000; ++round) {
        std::string format;
        std::size_t len = next() % 24;
        for (std::size_t i = 0; i < len; ++i) format.push_back(alphabet[next() % sizeof alphabet]);
        std::string out = TextFormat::format(format, {7, "T"});
        // Removing the filled values and folding %% gives back the format.
        std::string folded;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') ++i;
            folded.push_back(format[i]);
        }
        // Each of the two values replaces a two-byte placeholder with one byte.
        EXPECT_LE(out.size(), folded.size()) << format;
        EXPECT_GE(out.size() + 2, folded.size()) << format;
        for (char kept : {'n', 'x', 'l', '\0'}) {
            EXPECT_EQ(std::count(out.begin(), out.end(), kept),
                      std::count(folded.begin(), folded.end(), kept))
                << format;
        }
    }
}

}  // namespace
