// Eliminate over a whole round: every pick removes letters that are still on
// this player's keyboard, however often the device rebuilt the round between
// two picks, and once nothing is left nothing more is charged.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "game/LetterRules.h"
#include "game/TileBoard.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/PowerUpData.h"

namespace {

// ROCK & ROLL: R C K L are in the phrase, the other 17 consonants are not.
constexpr int kRockAndRoll = 1;
constexpr std::size_t kIncorrectConsonants = 17;

class EliminateTest : public ControllerFixture {
protected:
    // What the last Eliminate handed to the scene, or nothing when it picked
    // nothing since `callsBefore`.
    std::vector<std::string> lastPick(std::size_t callsBefore) {
        const std::string prefix = "eliminateIncorrectTiles(";
        for (std::size_t i = scene->calls.size(); i > callsBefore; --i) {
            const std::string& call = scene->calls[i - 1];
            if (call.compare(0, prefix.size(), prefix) != 0) continue;
            std::vector<std::string> letters;
            std::stringstream list(call.substr(prefix.size(), call.size() - prefix.size() - 1));
            for (std::string l; std::getline(list, l, ',');) letters.push_back(l);
            return letters;
        }
        return {};
    }

    std::vector<std::string> eliminate() {
        const std::size_t before = scene->calls.size();
        gc()->usePowerEliminateTile();
        return lastPick(before);
    }

    std::size_t eliminateGuessesInPendingMove() {
        std::size_t n = 0;
        for (stage::Ref* item : *gc()->getCurrentMoveData()->getGuesses()) {
            auto* g = dynamic_cast<GuessData*>(item);
            if (g && g->getGuessType() == GuessEliminate) ++n;
        }
        return n;
    }

    // Player 1 ends the turn, player 2 watches it, uses an Eliminate of their
    // own (which leaves player 1's keyboard alone) and ends the turn, and
    // player 1's device opens the game again.
    void roundTripThroughTheOpponent() {
        gc()->skipTurn();
        open(2);
        if (scene->replayMove) playReplay();
        gc()->usePowerEliminateTile();
        gc()->skipTurn();
        open(1);
        if (scene->replayMove) playReplay();
    }
};

TEST_F(EliminateTest, PicksNeverRepeatALetterRemovedEarlierInTheRound) {
    enum class Between { Nothing, ReopenMidTurn, OpponentTurn };
    struct Case {
        const char* name;
        Between between;
    } cases[] = {
        {"live device, several per turn", Between::Nothing},
        {"device reopened mid-turn", Between::ReopenMidTurn},
        {"device rebuilt after the opponent's turn", Between::OpponentTurn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newMatch();
        prepareHost();
        // Enough Eliminates per turn to use up the round's letters in one turn.
        loadSettings({{"powerup_eliminate_rules", 10}});
        // Numbered items, so that every purchase in a turn is charged.
        for (int k = 2; k <= 7; ++k) {
            host.powerUpItems->push_back(
                {"com.orvane.tovi.powerups.eliminate" + std::to_string(k), "Eliminate", 30});
        }
        reloadItems();
        open(1);
        chooseCategory(kRockAndRoll);
        host.me().purchases.clear();

        std::set<std::string> removed;
        for (int i = 0; i < 6; ++i) {
            if (i > 0 && c.between == Between::ReopenMidTurn) open(1);
            if (i > 0 && c.between == Between::OpponentTurn) roundTripThroughTheOpponent();
            ASSERT_EQ(gc()->getCurrentRound(), 1u);
            const std::vector<std::string> pick = eliminate();
            // Three each time, and the two left over at the end.
            ASSERT_EQ(pick.size(), i < 5 ? 3u : 2u) << "pick " << i;
            for (const std::string& letter : pick) {
                EXPECT_FALSE(gc()->getTileBoard()->phraseHasLetter(letter)) << letter;
                EXPECT_TRUE(removed.insert(letter).second)
                    << letter << " removed again by pick " << i;
            }
        }
        EXPECT_EQ(removed.size(), kIncorrectConsonants);
        EXPECT_EQ(host.me().purchases.size(), 6u);

        // Nothing left to remove: the no-more message, and nothing bought.
        host.me().purchases.clear();
        scene->clear();
        PowerUpData* bought = gc()->getCurrentMoveData()->getPowerUpData();
        const int boughtBefore = bought->getPowerUpsCountForType(PowerUpEliminate);
        const std::size_t guessesBefore = eliminateGuessesInPendingMove();
        EXPECT_TRUE(eliminate().empty());
        EXPECT_TRUE(scene->called("showNoMoreMessage(false)"));
        EXPECT_TRUE(host.me().purchases.empty());
        EXPECT_EQ(bought->getPowerUpsCountForType(PowerUpEliminate), boughtBefore);
        EXPECT_EQ(eliminateGuessesInPendingMove(), guessesBefore);
    }
}

TEST_F(EliminateTest, RemovedLettersComeBackWithTheNextRound) {
    loadSettings({{"powerup_eliminate_rules", 10}});
    open(1);
    chooseCategory(kRockAndRoll);
    for (int i = 0; i < 6; ++i) eliminate();
    ASSERT_TRUE(eliminate().empty());
    solve("ROCKROLL");
    // Player 2 starts round 2 on the same phrase; player 1's round-1 picks
    // are no reason to refuse now.
    open(2);
    if (scene->replayMove) playReplay();
    ASSERT_TRUE(scene->called("continueAfterReplay(true)"));
    chooseCategory(kRockAndRoll);
    gc()->skipTurn();
    open(1);
    if (scene->replayMove) playReplay();
    ASSERT_EQ(gc()->getCurrentRound(), 2u);
    EXPECT_EQ(eliminate().size(), 3u);
}

}  // namespace
