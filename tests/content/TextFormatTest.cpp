#include <gtest/gtest.h>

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
