/*
 * Checks the letter rules and newly made tiles against fixed tables of input and expected result.
 * The letter tests share no state and need no setup, while the tile test opens an autorelease pool
 * before it makes tiles. Accented letters are written as UTF-8 byte escapes, so a single letter
 * may be two bytes long. Together the letter tests pin a one-way fold: a plain letter matches its
 * accented forms, but an accented form matches itself alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "game/LetterRules.h"
#include "game/TilePiece.h"

namespace {

struct AlphaCase {
    const char* text;
    bool vowelsOnly;
    bool expected;
};

TEST(LetterRules, CheckIfAlphaTable) {
    // The vowel test is stricter than the letter test: "a" counts as a letter but not as a vowel.
    // A text must be exactly one letter, so an accented letter followed by X fails, as does the
    // empty text.
    const AlphaCase cases[] = {
        {"B", true, false},          {"B", false, true},        {"A", true, true},
        {"U", true, true},           {"a", true, false},        {"a", false, true},
        {"Y", true, false},          {"\xC3\x91", true, false}, {"\xC3\x91", false, true},
        {"\xC3\x89", true, true},    {"\xC3\x87", false, true}, {"\xC3\x87", true, false},
        {"\xC5\xB8", false, true},   {"7", false, false},       {" ", false, false},
        {"&", false, false},         {"", false, false},        {"\xC3\xA9", false, false},
        {"\xC3\x89X", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LetterRules::isAlpha(c.text, c.vowelsOnly), c.expected)
            << "text '" << c.text << "' vowelsOnly " << c.vowelsOnly;
    }
}

TEST(LetterRules, AlternatesAndRealLetters) {
    // Vectors compare element by element, so the order of the alternates is pinned along with
    // their number.
    EXPECT_EQ(LetterRules::alternatesOf("E"),
              (std::vector<std::string>{"\xC3\x89", "\xC3\x88", "\xC3\x8A", "\xC3\x8B"}));
    EXPECT_EQ(LetterRules::alternatesOf("N"), (std::vector<std::string>{"\xC3\x91"}));
    EXPECT_TRUE(LetterRules::alternatesOf("B").empty());
    EXPECT_TRUE(LetterRules::alternatesOf("\xC3\x89").empty());
    EXPECT_EQ(LetterRules::realLetter("\xC3\x9C"), "U");
    EXPECT_EQ(LetterRules::realLetter("\xC5\xB8"), "Y");
    // An empty result means that the letter has no plain form other than itself. Callers must then
    // keep the letter they passed in.
    EXPECT_EQ(LetterRules::realLetter("B"), "");
    EXPECT_EQ(LetterRules::realLetter("A"), "");
}

TEST(LetterRules, MatchingFoldsOnlyFromThePlainLetter) {
    EXPECT_TRUE(LetterRules::matches("E", "E"));
    EXPECT_TRUE(LetterRules::matches("E", "\xC3\x89"));
    // An accented guess matches only itself.
    EXPECT_FALSE(LetterRules::matches("\xC3\x89", "E"));
    EXPECT_TRUE(LetterRules::matches("\xC3\x89", "\xC3\x89"));
    EXPECT_FALSE(LetterRules::matches("A", "\xC3\x89"));
    // Every folded letter of every plain letter is found, and nothing else of
    // the table: the quick refusal of other sizes must not drop one.
    for (const char* plain : {"A", "E", "I", "O", "U", "N", "C", "Y"}) {
        // Without this stop an empty list would skip the inner loop and the letter would pass
        // untested.
        ASSERT_FALSE(LetterRules::alternatesOf(plain).empty()) << plain;
        for (const std::string& alt : LetterRules::alternatesOf(plain)) {
            EXPECT_TRUE(LetterRules::matches(plain, alt)) << plain << " " << alt;
            EXPECT_FALSE(LetterRules::matches("B", alt)) << alt;
        }
    }
}

TEST(LetterRules, ValidSymbols) {
    for (const char* s : {"-", ".", ",", "&", "!", "?", ":", "'"}) {
        EXPECT_TRUE(LetterRules::isValidSymbol(s)) << s;
    }
    // The two dashes show that the whole text has to be one symbol; starting with a valid one is
    // not enough.
    for (const char* s : {" ", "A", "#", "--", "", "\""}) {
        EXPECT_FALSE(LetterRules::isValidSymbol(s)) << s;
    }
}

TEST(TilePiece, FreshTilesAreHiddenAndPlayable) {
    stage::AutoreleasePool pool;
    struct Case {
        const char* letter;
        const char* stored;
        bool vowel;
    } cases[] = {{"o", "O", false}, {"O", "O", true},  {"b", "B", false},
                 {" ", " ", false}, {"&", "&", false}, {"\xC3\x89", "\xC3\x89", true}};
    for (const auto& c : cases) {
        TilePiece* tile = TilePiece::tileWithLetter(c.letter);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getLetter(), c.stored);
        EXPECT_EQ(tile->getLetterString(), c.stored);
        EXPECT_TRUE(tile->getIsPlayable()) << c.letter;
        EXPECT_FALSE(tile->getIsDisplayed());
        EXPECT_FALSE(tile->getIsCorrect());
        EXPECT_EQ(tile->getType(), 0u);
        // A lowercase vowel is upper-cased before the vowel test.
        bool vowel = std::string(c.stored) == "O" || std::string(c.stored) == "\xC3\x89";
        EXPECT_EQ(tile->getIsVowel(), vowel) << c.letter;
    }
    // The dummy differs from a blank tile: " " is playable above, the dummy is not.
    TilePiece* dummy = TilePiece::dummyTile();
    EXPECT_EQ(dummy->getLetter(), "");
    EXPECT_FALSE(dummy->getIsPlayable());
    EXPECT_FALSE(dummy->getIsDisplayed());
}

}  // namespace
