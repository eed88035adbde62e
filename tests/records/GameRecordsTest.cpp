/*
 * Checks the records a match is kept in: the game's language and played rounds, the categories and
 * category packages still open to it, the points of one round and the board that adds them up. The
 * category tests register categories and items in shared managers first and then ask a game what
 * is available, so registration has to come before the question. The score tests need no managers:
 * they change a round's points directly, let the board award the round and read back both the
 * round and the totals. The fixture gives each test its own context and autorelease pool, which
 * keeps registered entries from reaching the next test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FreshContext.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "records/GameData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"

namespace {

class GameRecordsTest : public ::testing::Test {
protected:
    // The categories a test adds go with its context.
    FreshContext context;

    // The manager files the category under its code, not its id, so a test can register two
    // categories that share an id, as the duplicate test does with id 3.
    static Category* addCategory(int id, const std::string& code) {
        Category* category = Category::create();
        category->setCategoryID(id);
        category->setCode(code);
        CategoryManager::sharedManager()->add(code, category);
        return category;
    }

    // Adds one round per id, each with a phrase that carries nothing but the category id. The ids
    // need not be registered, and a repeated id gives a further round.
    static GameData* gamePlayedIn(const std::vector<int>& categoryIds) {
        GameData* game = GameData::data();
        for (int id : categoryIds) {
            Phrase* phrase = Phrase::phrase();
            phrase->setCatID(id);
            RoundData* round = RoundData::data();
            round->setPhrase(phrase);
            game->getRounds()->addObject(round);
        }
        return game;
    }

    // The cast is unchecked, so the array must hold nothing but Integer objects.
    static std::vector<int> ids(stage::Array* array) {
        std::vector<int> out;
        for (stage::Ref* ref : *array) out.push_back(static_cast<stage::Integer*>(ref)->getValue());
        return out;
    }

    // Declared after the context, so it is destroyed first and lets go of its objects while the
    // context still stands.
    stage::AutoreleasePool pool;
};

TEST_F(GameRecordsTest, GameDataReadsTheGameLanguage) {
    struct Case {
        std::string text;
        const char* language;  // null: unreadable
    };
    // Only an object with a string under "game_lang" counts as readable. A number, a null, an
    // array at the root, a missing closing brace and 100000 nested braces must all end in the same
    // logged failure.
    const std::vector<Case> cases = {
        {"{\"game_lang\":\"en\"}", "en"},
        {"{\"other\":[1,2],\"game_lang\":\"fr\"}", "fr"},
        {"{}", nullptr},
        {"{\"game_lang\":5}", nullptr},
        {"{\"game_lang\":null}", nullptr},
        {"[\"game_lang\"]", nullptr},
        {"", nullptr},
        {"{\"game_lang\":\"en\"", nullptr},
        {std::string(100000, '{'), nullptr},
    };
    for (const auto& c : cases) {
        stage::LogCapture capture;
        // Even unreadable text gives a game object, just one without a language, so callers have
        // to test the language and not the returned pointer.
        GameData* game = GameData::dataFromJsonString(77, c.text);
        ASSERT_NE(game, nullptr);
        // The 77 passed in above does not become the server id.
        EXPECT_EQ(game->getServerId(), 0);
        EXPECT_EQ(game->getRounds()->count(), 0u);
        if (c.language) {
            ASSERT_NE(game->getCurrGameLang(), nullptr) << c.text;
            EXPECT_EQ(game->getCurrGameLang()->getString(), c.language);
            EXPECT_FALSE(capture.contains("failed to parse GameData!!!!!!!!!!!"));
        } else {
            // The text is cut to 20 characters to keep the failure message short for the
            // 100000-character case.
            EXPECT_EQ(game->getCurrGameLang(), nullptr) << c.text.substr(0, 20);
            EXPECT_TRUE(capture.contains("failed to parse GameData!!!!!!!!!!!"));
        }
    }
    EXPECT_EQ(GameData::getMaxRounds(), 3);
}

TEST_F(GameRecordsTest, AvailableCategoryIdsLeaveOutPlayedRounds) {
    // Registered from 5 down to 1, so the ascending list expected below cannot simply be the order
    // of registration.
    for (int id = 5; id >= 1; --id) addCategory(id, "cat" + std::to_string(id));
    EXPECT_EQ(ids(gamePlayedIn({})->getAvailableGameCategoryIds()),
              (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ids(gamePlayedIn({2, 4})->getAvailableGameCategoryIds()),
              (std::vector<int>{1, 3, 5}));
    // Unknown categories and rounds without a phrase remove nothing.
    GameData* game = gamePlayedIn({9, 1});
    game->getRounds()->addObject(RoundData::data());
    EXPECT_EQ(ids(game->getAvailableGameCategoryIds()), (std::vector<int>{2, 3, 4, 5}));
}

// Two codes share id 3, so the full list is 3, 3, 8. Each round played in category 3 strikes out
// one entry: one round leaves 3, 8 and two rounds leave 8. The category with id 0 is not listed at
// all.
TEST_F(GameRecordsTest, AvailableCategoryIdsRemoveOneIdPerRound) {
    addCategory(3, "a");
    addCategory(3, "b");
    addCategory(0, "unlisted");
    addCategory(8, "c");
    EXPECT_EQ(ids(gamePlayedIn({})->getAvailableGameCategoryIds()), (std::vector<int>{3, 3, 8}));
    EXPECT_EQ(ids(gamePlayedIn({3})->getAvailableGameCategoryIds()), (std::vector<int>{3, 8}));
    EXPECT_EQ(ids(gamePlayedIn({3, 3})->getAvailableGameCategoryIds()), (std::vector<int>{8}));
}

// A store item whose offer the test decides.
class OfferedItem : public CategoryItem {
public:
    // Builds the item, hands it to the autorelease pool and registers it under its code. The
    // returned pointer is for comparing identities and is not the caller's to delete.
    static OfferedItem* item(const std::string& code, const std::vector<std::string>& categories,
                             bool offered) {
        auto* item = new OfferedItem();
        item->init();
        item->autorelease();
        item->setCode(code);
        for (const auto& c : categories)
            item->getCategoryCodes()->addObject(stage::String::create(c));
        item->offered_ = offered;
        CategoryItemManager::sharedManager()->add(code, item);
        return item;
    }
    // Overrides the virtual decision, so each case depends on the flag given to item() alone.
    bool shouldOfferItemForPurchase() const override { return offered_; }

private:
    bool offered_ = false;
};

// Each item that must be left out breaks one condition: "single" has just one category, "not
// offered" says no, "unknown" names a code nobody registered, and "unlisted" contains the category
// with id 0. The remaining two come back in the order they were added. Both contain c1, which the
// game has already played, so a played category does not rule out a bundle.
TEST_F(GameRecordsTest, CategoryPackagesAreOfferedBundlesOfListedCategories) {
    addCategory(1, "c1");
    addCategory(2, "c2");
    addCategory(3, "c3");
    addCategory(0, "c0");  // known but not listed
    OfferedItem* single = OfferedItem::item("single", {"c1"}, true);
    OfferedItem* bundle = OfferedItem::item("bundle", {"c1", "c2"}, true);
    OfferedItem::item("not offered", {"c1", "c3"}, false);
    OfferedItem::item("unknown", {"c1", "zz"}, true);
    OfferedItem::item("unlisted", {"c2", "c0"}, true);
    OfferedItem* later = OfferedItem::item("later", {"c3", "c2", "c1"}, true);

    stage::Array* packages = gamePlayedIn({1})->getAvailableGameCategoryPackages();
    ASSERT_EQ(packages->count(), 2u);
    EXPECT_EQ(packages->objectAtIndex(0), bundle);
    EXPECT_EQ(packages->objectAtIndex(1), later);
    // The lookup by category code finds the item sold for that category alone. c1 is also part of
    // bundles, yet "single" is returned; c2 occurs only in bundles and gives null.
    EXPECT_EQ(CategoryItemManager::sharedManager()->getCategoryItemByCategoryCode("c1"), single);
    EXPECT_EQ(CategoryItemManager::sharedManager()->getCategoryItemByCategoryCode("c2"), nullptr);
}

TEST_F(GameRecordsTest, RoundscoreBankruptAndPoints) {
    Roundscore* score = Roundscore::score();
    EXPECT_EQ(score->getWinner(), RoundWinnerNone);
    EXPECT_FALSE(score->getWinnerPointsAwarded());
    score->addPointsToCurrentUserScore(1000);
    score->addPointsToCurrentUserScore(-100);
    // Going bankrupt moves the current user's points into the would-be value before clearing them:
    // 1000 - 100 = 900 is kept there and the score drops to 0.
    score->backruptCurrentUser();
    EXPECT_EQ(score->getCurrentUserPoints(), 0);
    EXPECT_EQ(score->getWouldBeUserPoints(), 900);

    // The opponent's side works differently: the would-be value set here survives the bankruptcy
    // as 40, and the 700 points are not copied into it.
    score->setWouldBeOpponentPoints(40);
    score->addPointsToOpponentScore(700);
    score->backruptOpponent();
    EXPECT_EQ(score->getOpponentPoints(), 0);
    EXPECT_EQ(score->getWouldBeOpponentPoints(), 40);

    // Peer-supplied values cannot overflow the sums.
    score->addPointsToCurrentUserScore(INT_MAX);
    // The sum stops at the limit: adding INT_MAX to INT_MAX stays at INT_MAX, where plain int
    // addition would be undefined behaviour. The lower end is checked the same way with INT_MIN
    // and -1.
    score->addPointsToCurrentUserScore(INT_MAX);
    EXPECT_EQ(score->getCurrentUserPoints(), INT_MAX);
    score->addPointsToOpponentScore(INT_MIN);
    score->addPointsToOpponentScore(-1);
    EXPECT_EQ(score->getOpponentPoints(), INT_MIN);
}

// The round starts at 1200 against 800, with would-be points of 300 and 200. Awarding it keeps the
// winner's two values, clears both of the loser's and adds the winner's round points to the total,
// so a win by the opponent ends with 0 against 800.
TEST_F(GameRecordsTest, AwardingARoundBanksTheWinnersPointsOnce) {
    struct Case {
        bool currentUserWon;
        int userRound, opponentRound, userTotal, opponentTotal, wouldBeUser, wouldBeOpponent;
        RoundWinner winner;
        std::string log;
    };
    const std::vector<Case> cases = {
        {true, 1200, 0, 1200, 0, 300, 0, RoundWinnerCurrentUser,
         "awarding winnercurrentplayer to 1200 for round 2"},
        {false, 0, 800, 0, 800, 0, 200, RoundWinnerOpponent,
         "awarding to otherplayer 1200 for round 2"},
    };
    for (const auto& c : cases) {
        Scoreboard* board = Scoreboard::scoreboard(3);
        // Round 2 of 3 is used so that a neighbour on either side can show that it was left alone.
        Roundscore* round = board->getRoundscoreForRoundNumber(2);
        round->addPointsToCurrentUserScore(1200);
        round->addPointsToOpponentScore(800);
        round->setWouldBeUserPoints(300);
        round->setWouldBeOpponentPoints(200);
        {
            // The capture lives only for this one award, so the line found must come from this
            // call.
            stage::LogCapture capture;
            board->awardPointsToRoundWinner(2, c.currentUserWon);
            EXPECT_TRUE(capture.contains(c.log)) << c.log;
        }
        // Captures by reference and reads the live board, so the same expectations can be repeated
        // after every later award.
        auto check = [&] {
            EXPECT_EQ(round->getCurrentUserPoints(), c.userRound);
            EXPECT_EQ(round->getOpponentPoints(), c.opponentRound);
            EXPECT_EQ(board->getCurrentUserPointTotal(), c.userTotal);
            EXPECT_EQ(board->getOpponentPointTotal(), c.opponentTotal);
            EXPECT_EQ(round->getWouldBeUserPoints(), c.wouldBeUser);
            EXPECT_EQ(round->getWouldBeOpponentPoints(), c.wouldBeOpponent);
            EXPECT_EQ(round->getWinner(), c.winner);
            EXPECT_TRUE(round->getWinnerPointsAwarded());
        };
        check();
        // Whatever is asked later, the round stays as it was awarded.
        for (bool again : {true, false}) {
            stage::LogCapture capture;
            // Asks once for each side, so both the same winner and the opposite one must be turned
            // down without changing points, totals or winner.
            board->awardPointsToRoundWinner(2, again);
            EXPECT_TRUE(capture.contains("awarding to already rewarded for round 2"));
            check();
        }
        // Other rounds are untouched.
        EXPECT_FALSE(board->getRoundscoreForRoundNumber(1)->getWinnerPointsAwarded());
        EXPECT_FALSE(board->getRoundscoreForRoundNumber(3)->getWinnerPointsAwarded());
    }
}

// Valid round numbers run from 1 to the board's round count. Any other number gives null, and
// awarding it writes the same log line as a round that was already awarded.
TEST_F(GameRecordsTest, RoundNumbersOutsideTheBoardGiveNoneAndAwardOnlyLogs) {
    Scoreboard* board = Scoreboard::scoreboard(3);
    EXPECT_EQ(board->getRoundScores()->count(), 3u);
    for (int round : {INT_MIN, -1, 0, 4, INT_MAX}) {
        EXPECT_EQ(board->getRoundscoreForRoundNumber(round), nullptr) << round;
        stage::LogCapture capture;
        board->awardPointsToRoundWinner(round, true);
        EXPECT_TRUE(
            capture.contains("awarding to already rewarded for round " + std::to_string(round)));
    }
    for (int round = 1; round <= 3; ++round) {
        // Round numbers start at 1 and array positions at 0, so round 3 is found at index 2.
        EXPECT_EQ(board->getRoundscoreForRoundNumber(round),
                  board->getRoundScores()->objectAtIndex(static_cast<std::size_t>(round - 1)));
    }
    EXPECT_EQ(board->getCurrentUserPointTotal(), 0);
    EXPECT_EQ(Scoreboard::scoreboard(0)->getRoundScores()->count(), 0u);
    // A negative count gives an empty board just as zero does.
    EXPECT_EQ(Scoreboard::scoreboard(-2)->getRoundScores()->count(), 0u);
    EXPECT_EQ(Scoreboard::scoreboard(0)->getRoundscoreForRoundNumber(1), nullptr);
}

}  // namespace
