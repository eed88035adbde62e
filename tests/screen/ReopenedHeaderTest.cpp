// The mover's own device reopened after its move: the header under the
// summary shows the scoreboard as the move left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchOnScreen.h"
#include "game/GameController.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"
#include "screen/PlayerLayer.h"
#include "ui/StyledLabelTTF.h"

namespace reopenedheader {

// Labels group their digits, so "1,800" becomes "1800" and can be compared with std::to_string.
// Characters other than commas are kept.
std::string withoutSeparators(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ',') out += c;
    }
    return out;
}

// Builds a turn for either player. A phrase goes with the move that starts a round, and a solve
// attempt also marks the move as ending it.
MoveText moverTurn(const std::string& user, std::vector<GuessText> guesses,
                   const std::string& phrase = "", const std::string& attempt = "") {
    MoveText m;
    m.userID = user;
    m.guesses = std::move(guesses);
    m.phrase = phrase;
    m.solveAttempt = attempt;
    m.endsRound = !attempt.empty();
    return m;
}

// B stands on two tiles of BIG BAD WOLF, so 500 makes 1000 when player 1 solves it. In the last
// case player 1 solves both rounds: two N's at 400 add 800, which makes 1800. The other player's
// letters bring no awarded total, since that player wins no round.
TEST(ReopenedHeader, AfterItsOwnMoveTheMoversHeaderShowsTheScoreboardTheMoveLeft) {
    struct Case {
        const char* name;
        std::vector<MoveText> moves;  // the last one is the mover's
        int round;                    // the scoreboard's round after it
        int moverTotal, otherTotal;   // the awarded totals after it
    } cases[] = {
        {"a round won",
         {moverTurn("2", {{"D", 300, 0}}, "BIG BAD WOLF"),
          moverTurn("1", {{"B", 500, 0}}, "", "IGAWOLF")},
         2,
         1000,
         0},
        {"a round still open",
         {moverTurn("2", {{"D", 300, 0}}, "BIG BAD WOLF"), moverTurn("1", {{"B", 500, 0}})},
         1,
         0,
         0},
        {"the second round won after the first was lost",
         {moverTurn("2", {{"D", 300, 0}}, "BIG BAD WOLF"),
          moverTurn("1", {{"B", 500, 0}}, "", "IGAWOLF"),
          moverTurn("2", {{"S", 200, 0}}, "SUNNY DAY"),
          moverTurn("1", {{"N", 400, 0}}, "", "UYDAY")},
         3,
         1800,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchOnScreen match;
        for (const MoveText& m : c.moves) match.add(m);
        // Player 1, who made the last move, opens the game while the turn is player 2's.
        GameScene* scene = match.open(1, 2);
        ASSERT_NE(scene, nullptr);
        match.watch(3.0f);
        Scoreboard* board = GameController::sharedGame()->getScoreboard();
        ASSERT_EQ(GameController::sharedGame()->getCurrentRound(),
                  static_cast<unsigned int>(c.round));
        // Awarded totals count won rounds, so both stay 0 in the case where round 1 is still open.
        EXPECT_EQ(board->getCurrentUserPointTotal(), c.moverTotal);
        EXPECT_EQ(board->getOpponentPointTotal(), c.otherTotal);

        PlayerLayer* header = scene->getPlayerLayer();
        ASSERT_NE(header, nullptr);
        const int mine = GameController::sharedGame()->getCurrentUserScoreForCurrentRound();
        const int theirs = GameController::sharedGame()->getOpponentScoreForCurrentRound();
        // The number the header keeps and the text it draws are checked separately, as one could
        // be updated without the other.
        EXPECT_EQ(header->getCurrentPlayPoints(), mine);
        EXPECT_EQ(header->getOpponentPlayPoints(), theirs);
        EXPECT_EQ(withoutSeparators(header->getCurrentPlayerPointsLabel()->getString()),
                  std::to_string(mine));
        EXPECT_EQ(withoutSeparators(header->getOpponentPointsLabel()->getString()),
                  std::to_string(theirs));
        // The rounds so far, the current one included, add up to the totals shown.
        long long mySum = 0, theirSum = 0;
        // Rounds count from 1, and each one up to c.round needs a score record, as the result is
        // used unchecked. The total labels show this sum, not the awarded totals compared above.
        for (int r = 1; r <= c.round; ++r) {
            mySum += board->getRoundscoreForRoundNumber(r)->getCurrentUserPoints();
            theirSum += board->getRoundscoreForRoundNumber(r)->getOpponentPoints();
        }
        EXPECT_EQ(withoutSeparators(header->getPlayerTotalLabel()->getString()),
                  std::to_string(mySum));
        EXPECT_EQ(withoutSeparators(header->getOpponentTotalLabel()->getString()),
                  std::to_string(theirSum));
    }
}

}  // namespace reopenedheader
