/*
 * Checks how a phrase is cut into tiles, which tiles count as letters, and how guesses are counted
 * and revealed. The boards are built straight from a phrase, without a game or a host. Marking the
 * non-letters comes before guessing in most tests, since a space or symbol left open would keep a
 * board unsolved. Each test opens an autorelease pool first, because the boards and phrases live
 * in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "content/Phrase.h"
#include "game/GameController.h"
#include "game/PhraseText.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"

namespace {

TileBoard* boardFor(const std::string& answer) {
    Phrase* phrase = Phrase::phrase();
    setPhraseAnswer(phrase, answer);
    return TileBoard::boardWithPhrase(phrase);
}

std::vector<std::string> letters(TileBoard* board) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < board->tileCount(); ++i)
        out.push_back(board->tileAt(i)->getLetter());
    return out;
}

TEST(TileBoard, CutsTheAnswerIntoTiles) {
    stage::AutoreleasePool pool;
    // A listed two-byte letter such as É becomes one tile. Bytes that form no listed letter become
    // a tile each, so the euro sign gives three. Plain lower-case letters are raised.
    struct Case {
        const char* answer;
        std::vector<std::string> tiles;
    } cases[] = {
        {"ROCK & ROLL", {"R", "O", "C", "K", " ", "&", " ", "R", "O", "L", "L"}},
        {"CAF\xC3\x89", {"C", "A", "F", "\xC3\x89"}},
        {"R2D2", {"R", "2", "D", "2"}},
        {"ni\xC3\xB1o", {"N", "I", "\xC3", "\xB1", "O"}},  // lower-case ñ is not listed
        {"\xE2\x82\xAC"
         "5",
         {"\xE2", "\x82", "\xAC", "5"}},
        {"A\xC3", {"A", "\xC3"}},  // a lone lead byte at the end
        {"", {}},
    };
    for (const auto& c : cases) {
        TileBoard* board = boardFor(c.answer);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(letters(board), c.tiles) << c.answer;
    }
}

TEST(TileBoard, VowelsAndFreshTiles) {
    stage::AutoreleasePool pool;
    TileBoard* board = boardFor("ROCK & ROLL");
    std::vector<std::size_t> vowels;
    for (std::size_t i = 0; i < board->tileCount(); ++i) {
        TilePiece* t = board->tileAt(i);
        EXPECT_TRUE(t->getIsPlayable());
        EXPECT_FALSE(t->getIsDisplayed());
        if (t->getIsVowel()) vowels.push_back(i);
    }
    // The two O's stand at 1 and 8, because the spaces and the symbol take up tiles too.
    EXPECT_EQ(vowels, (std::vector<std::size_t>{1, 8}));
    board->markNonLettersDisplayed();
    EXPECT_FALSE(board->tileAt(4)->getIsPlayable());
    EXPECT_TRUE(board->tileAt(5)->getIsDisplayed());
    // Eleven tiles less two spaces and the "&" leave eight.
    EXPECT_EQ(board->playableCount(), 8);
}

TEST(TileBoard, CheckKeyFoldsAlternatesAndMarksUse) {
    stage::AutoreleasePool pool;
    TileBoard* board = boardFor("CAF\xC3\x89 ET TH\xC3\x89");
    board->markNonLettersDisplayed();
    EXPECT_TRUE(board->phraseHasLetter("E"));
    // É, E and É make three: the count folds accents.
    EXPECT_EQ(board->countOccurrences("E"), 3);
    EXPECT_EQ(board->checkKey("E"), 3);
    EXPECT_TRUE(board->tileAt(3)->getIsCorrect());
    EXPECT_TRUE(board->isLetterUsed("E"));
    EXPECT_EQ(board->checkKey("Z"), 0);
    EXPECT_TRUE(board->isLetterUsed("Z"));
    EXPECT_FALSE(board->isSolved());

    TileBoard* cafe = boardFor("CAF\xC3\x89");
    // phraseHasLetter() does not fold. It was true for the board above only because of the plain E
    // in ET, while checkKey("E") below still reveals the É.
    EXPECT_FALSE(cafe->phraseHasLetter("E"));
    EXPECT_TRUE(cafe->phraseHasLetter("\xC3\x89"));
    // An accented guess matches only itself.
    EXPECT_EQ(cafe->countOccurrences("\xC3\x89"), 1);
    EXPECT_EQ(cafe->checkKey("E"), 1);
    EXPECT_EQ(cafe->countOccurrences("E"), 1);
    for (const char* l : {"C", "A", "F"}) cafe->checkKey(l);
    EXPECT_TRUE(cafe->isSolved());
}

TEST(TileBoard, ASymbolGuessedAsALetterCountsAsItReveals) {
    stage::AutoreleasePool pool;
    TileBoard* board = boardFor("ROCK & ROLL");
    board->markNonLettersDisplayed();
    // The "&" is on the board, yet guessing it counts nothing, just like the two symbols that are
    // absent.
    for (const char* guess : {"&", "-", "'"}) {
        EXPECT_EQ(board->countOccurrences(guess), 0) << guess;
        EXPECT_EQ(board->checkKey(guess), 0) << guess;
    }
    EXPECT_EQ(board->countOccurrences("R"), board->checkKey("R"));
}

TEST(TileBoard, EmptyBoardIsNeverSolved) {
    stage::AutoreleasePool pool;
    TileBoard* board = TileBoard::board();
    EXPECT_EQ(board->tileCount(), 0u);
    // No tile is open here either, but having none at all must not pass for a solved phrase.
    EXPECT_FALSE(board->isSolved());
    EXPECT_EQ(board->checkKey("A"), 0);
    EXPECT_TRUE(board->getUsedLetters() != nullptr);
}

TEST(TileBoard, ControllerLetterRulesMatchTheBoard) {
    stage::AutoreleasePool pool;
    stage::Array* alts = GameController::getAlternateLetters("U");
    ASSERT_EQ(alts->count(), 4u);
    EXPECT_EQ(GameController::getRealLetter("\xC3\x9C"), "U");
    EXPECT_TRUE(GameController::checkIfAlpha("\xC3\x91", false));
    EXPECT_FALSE(GameController::checkIfAlpha("\xC3\x91", true));
    EXPECT_TRUE(GameController::isValidSymbol("'"));
    EXPECT_EQ(GameController::getAlternateLetters("B")->count(), 0u);
}

}  // namespace
