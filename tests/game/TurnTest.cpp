// Turn actions, scoring, power-ups and sending, on the in-process host.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ControllerFixture.h"
#include "MoveText.h"
#include "base/Log.h"
#include "game/LetterRules.h"
#include "game/PowerUps.h"
#include "game/TileBoard.h"
#include "records/GameData.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/LetterTile.h"

namespace {

class TurnTest : public ControllerFixture {
protected:
    // A new game opened by player 1, round 1 on the phrase of `category`.
    void startNewGame(int category) {
        // Every call makes a new match, so a test can run through several cases without points,
        // guesses or spins carried over. An ASSERT that fails in here leaves only this helper, and
        // the test itself goes on.
        newMatch();
        open(host.player1);
        ASSERT_TRUE(scene->called("showCategorySelection"));
        chooseCategory(category);
        scene->clear();
    }
    // Ask for the move again after anything that sends it, because a sent move gives way to an
    // empty one.
    MoveData* pending() { return gc()->getCurrentMoveData(); }
    // The pending move's last guess; a missing one fails the test instead of crashing it.
    const GuessData& lastGuess() {
        auto* guesses = pending()->getGuesses();
        auto* last = guesses->empty() ? nullptr : dynamic_cast<GuessData*>(guesses->lastObject());
        // An exception is used because ASSERT cannot leave a function that returns a value. The
        // framework reports it as a failure of the running test.
        if (!last) throw std::logic_error("the pending move has no guess");
        return *last;
    }
};

TEST_F(TurnTest, LetterScoresCountTimesValue) {
    // The points are the number of tiles times the spin: the two R's of ROCK & ROLL at 500 make
    // 1000, and a Z that is not in the phrase makes 0. The last case puts the largest int on a
    // single tile.
    struct Case {
        int category;
        int spinValue;
        const char* letter;
        int points;
    } cases[] = {
        {1, 500, "R", 1000},  // two tiles
        {1, 500, "C", 500},  {1, 300, "Z", 0},    {3, 250, "B", 500},
        {2, 100, "C", 100},  {6, 700, "Y", 1400}, {5, 2147483647, "Q", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        startNewGame(c.category);
        spin(c.spinValue);
        EXPECT_EQ(guess(c.letter), c.points);
        // The move carries at most 1000000 points. The 2147483647 for the Q is scored in full in
        // the round, but the move is capped.
        EXPECT_EQ(pending()->getMovePoints(), std::min(c.points, 1000000));
        const GuessData& last = lastGuess();
        EXPECT_EQ(last.getGuessType(), GuessLetter);
        EXPECT_EQ(last.getLetter(), c.letter);
        EXPECT_EQ(last.getSpinValue(), c.spinValue);
        // The guess uses up the spin, so no value may be left for a second letter.
        EXPECT_EQ(pending()->getLastSpinValue(), kWheelNone);
        EXPECT_EQ(gc()->getPlayState(), PlayStateIdle);
        EXPECT_EQ(gc()->getTimesSpin(), 1);
    }
}

TEST_F(TurnTest, SecondLetterAddsAndSaturates) {
    startNewGame(5);  // QUIZ
    spin(2147483647);
    guess("Q");
    // The second letter adds another 2147483647 to a score already at the limit. The sum must stay
    // there and not wrap to a negative number.
    spin(2147483647);
    guess("Z");
    EXPECT_EQ(roundUser(1), 2147483647);
}

TEST_F(TurnTest, VowelPlaysForTheVowelPointsAndFoldsAccents) {
    // Loaded before the game starts, so that a bought vowel is worth 100 for each of its tiles.
    loadSettings({{"vowel_points", 100}});
    startNewGame(2);  // CAFÉ AU LAIT
    long long coins = host.me().coins;
    buyVowel("E");
    EXPECT_EQ(roundUser(1), 100);  // É is an E
    EXPECT_EQ(host.me().coins, coins - 10);
    EXPECT_EQ(host.me().purchases.back(), "vowel:E");
    EXPECT_EQ(pending()->getPowerUpData()->getPowerUpsCountForType(PowerUpVowel), 1);
    buyVowel("A");
    // The É gave 100, and the three A's of CAFÉ AU LAIT add 300, for 400 in all.
    EXPECT_EQ(roundUser(1), 100 + 3 * 100);
}

TEST_F(TurnTest, BankruptAndLoseATurn) {
    startNewGame(1);
    spin(500);
    guess("R");
    ASSERT_EQ(roundUser(1), 1000);

    // Losing the turn keeps the 1000 points but still counts as a spin and as a guess. One spin is
    // left after these two.
    spin(kWheelLoseTurn);
    EXPECT_EQ(roundUser(1), 1000);
    EXPECT_EQ(lastGuess().getGuessType(), GuessLoseTurn);
    EXPECT_EQ(gc()->getTimesLostSpin(), 1);
    EXPECT_EQ(gc()->getTimesSpin(), 2);
    EXPECT_TRUE(scene->called("currency.guessedLetter(XX)"));
    EXPECT_TRUE(scene->called("selection.updateSpinLeft(1)"));

    spin(kWheelBankrupt);
    EXPECT_EQ(roundUser(1), 0);
    // The round score falls to 0, while the 1000 points that were lost are still remembered beside
    // it.
    EXPECT_EQ(gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getWouldBeUserPoints(), 1000);
    EXPECT_EQ(pending()->getMovePoints(), 0);
    EXPECT_EQ(lastGuess().getGuessType(), GuessBankrupt);
    EXPECT_EQ(gc()->getTimesBusted(), 1);
    EXPECT_EQ(gc()->getTimesSpin(), 3);
    EXPECT_TRUE(scene->called("setCurrentPlayerPoints(0)"));
    EXPECT_EQ(tracking().back(), "game_actions|click|wheel|round_1||buster|1|");
}

TEST_F(TurnTest, OpponentBombCostsTheRoundLossOrBankrupts) {
    struct Case {
        // The bomb costs 1000 and the score stops at zero: 2000 becomes 1000, 1000 becomes 0, and
        // 300 becomes 0 instead of -700.
        int pointsBefore;
        int expected;
    } cases[] = {{300, 0}, {2000, 1000}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointsBefore);
        startNewGame(1);
        gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->setCurrentUserPoints(c.pointsBefore);
        // addBombTile() sets a bomb that works against the player at hand. The bombs this player
        // lays for the other side go through addOpponentBombTile() instead.
        gc()->getPowerUpInfo()->addBombTile("R");
        spin(500);
        guess("R");
        EXPECT_EQ(roundUser(1), c.expected);
        EXPECT_EQ(gc()->getLastValue(), 0);
        // The letter is revealed as usual. Only its points are withheld, which is why the last
        // value is 0.
        EXPECT_EQ(revealed(), "R___ & R___");
    }
}

TEST_F(TurnTest, LastLetterEndsTheRoundAndSends) {
    startNewGame(5);  // QUIZ
    // With vowels worth nothing, the total comes from the two consonants alone: 100 for the Q and
    // 100 for the Z.
    loadSettings({{"vowel_points", 0}});
    spin(100);
    guess("Q");
    spin(100);
    guess("Z");
    buyVowel("U");
    ASSERT_EQ(host.moves.size(), 0u);
    buyVowel("I");
    ASSERT_EQ(host.moves.size(), 1u);
    auto* sent = MoveData::moveDataWithJson(host.moves[0].data);
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->getEndsRound());
    EXPECT_EQ(sent->getLastSpinValue(), kWheelNone);
    EXPECT_TRUE(scene->called("showWinRound"));
    EXPECT_TRUE(gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getWinnerPointsAwarded());
    EXPECT_EQ(gc()->getScoreboard()->getCurrentUserPointTotal(), 200);
    EXPECT_FALSE(gc()->getGameEnded());
    EXPECT_EQ(host.turn, host.player2);
    // The saved copy of the turn is gone once the move is sent. If it stayed, reopening the game
    // would bring back a turn already played.
    EXPECT_TRUE(host.me().clientData.empty());
    EXPECT_EQ(pending()->getGuesses()->count(), 0u);
}

TEST_F(TurnTest, SolvingRightAndWrong) {
    startNewGame(5);  // QUIZ
    solve("QUIT");
    ASSERT_EQ(host.moves.size(), 1u);
    auto* wrong = MoveData::moveDataWithJson(host.moves[0].data);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->getSolveAttempt(), "QUIT");
    // A wrong attempt is sent too, and ends the turn but not the round.
    EXPECT_FALSE(wrong->getEndsRound());
    EXPECT_TRUE(scene->called("showIncorrectSolve"));

    // Back on the same game as player 1 after player 2 passed.
    host.switchTo(host.player2);
    MoveText pass;
    pass.userID = "2";
    pass.guesses = {{"", -1, 4}};
    host.addMoveText(pass.json(), 2);
    host.turn = host.player1;
    open(host.player1);
    // The other player's move has to be replayed before this player can act again.
    playReplay();
    solve("QUIZ");
    // The wrong attempt, the pass and the right attempt make three moves, so the last one has
    // index 2.
    ASSERT_EQ(host.moves.size(), 3u);
    auto* right = MoveData::moveDataWithJson(host.moves[2].data);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->getEndsRound());
    EXPECT_EQ(right->getSolveAttempt(), "QUIZ");
    EXPECT_TRUE(scene->called("showCorrectSolve"));
}

TEST_F(TurnTest, SolveTakesOneKeyPerOpenTile) {
    startNewGame(5);  // QUIZ
    spin(100);
    guess("Q");
    // The keys fill the open tiles in the order they are typed and are not matched against the
    // phrase. The Q is already shown, so the three open tiles take Q, U and I.
    typeSolve("QUIZZZZZ");
    // Three tiles are open: the rest of the keys find no tile.
    EXPECT_EQ(pending()->getSolveAttempt(), "QUI");
    EXPECT_EQ(scene->countPrefix("solvingWithKey"), 3u);
    gc()->pressedBackKey();
    EXPECT_EQ(pending()->getSolveAttempt(), "QU");
    EXPECT_TRUE(scene->called("pressedBackKey"));
    gc()->cancelSolveAttempt();
    EXPECT_EQ(pending()->getSolveAttempt(), "");
    // Cancelling has ended the solving, so the state is set again to try the back key on an empty
    // attempt.
    gc()->setPlayState(PlayStateSolving);
    gc()->pressedBackKey();  // empty attempt: only forwarded
    EXPECT_EQ(pending()->getSolveAttempt(), "");
}

TEST_F(TurnTest, KeysInIdleStatesChangeNothing) {
    startNewGame(1);
    // The states are given as plain numbers. In each of them a key may neither add a guess nor
    // reveal a tile, even though R is in the phrase.
    for (PlayState state : {3, 4, 6, 7}) {
        gc()->setPlayState(state);
        guess("R");
    }
    EXPECT_EQ(pending()->getGuesses()->count(), 0u);
    EXPECT_EQ(revealed(), "____ & ____");
}

TEST_F(TurnTest, PassSendsAnEndOfTurn) {
    startNewGame(1);
    spin(300);
    guess("R");
    gc()->skipTurn();
    ASSERT_EQ(host.moves.size(), 1u);
    auto* sent = MoveData::moveDataWithJson(host.moves[0].data);
    ASSERT_NE(sent, nullptr);
    // The two guesses are the R and the end of the turn, which skipTurn() adds before it sends.
    ASSERT_EQ(sent->getGuesses()->count(), 2u);
    auto* ended = sent->getGuesses()->at<GuessData>(1);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->getGuessType(), GuessEndTurn);
    EXPECT_NE(sent->getRoundPhrase(), nullptr);
    EXPECT_EQ(tracking().back(), "round_stats|round_rollup|letters_played|round_1|||1|");
}

TEST_F(TurnTest, VowelsAndWrongConsonantsReportNoLettersPlayed) {
    loadSettings({{"vowel_points", 0}});
    startNewGame(1);
    // The Z is not in the phrase and the O is a bought vowel, so neither counts as a letter
    // played. The calls are cleared afterwards to leave only what the pass reports.
    spin(300);
    guess("Z");
    buyVowel("O");
    host.clearCalls();
    gc()->skipTurn();
    for (const auto& t : tracking()) EXPECT_EQ(t.find("letters_played"), std::string::npos) << t;
}

TEST_F(TurnTest, FailedSendKeepsTheTurn) {
    startNewGame(1);
    spin(300);
    guess("R");
    // A value is put back as if a spin were still unused, to show that it survives the failed
    // send.
    gc()->getCurrentMoveData()->setLastSpinValue(400);
    host.sendResult = false;
    stage::LogCapture log;
    gc()->skipTurn();
    EXPECT_TRUE(log.containsSubstring("did not take the move"));
    // The R and the end of the turn both stay in the pending move, and the saved copy holds the
    // same two. Nothing the player did is lost when the host refuses.
    EXPECT_EQ(pending()->getGuesses()->count(), 2u);
    EXPECT_FALSE(host.me().clientData.empty());
    auto* saved = MoveData::moveDataWithJson(host.me().clientData);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getGuesses()->count(), 2u);
    EXPECT_EQ(saved->getLastSpinValue(), 400);
}

TEST_F(TurnTest, PowerUpChargesEscalate) {
    struct Case {
        bool numberedItem;
        std::vector<std::string> charges;
    } cases[] = {{true, {"powerup:spin_again", "powerup:spin_again2"}},
                 {false, {"powerup:spin_again"}}};
    for (const auto& c : cases) {
        host.moves.clear();
        // Takes out the numbered item that the first case added, since the host's list outlives a
        // game. The second case depends on its absence.
        host.powerUpItems->erase(
            std::remove_if(host.powerUpItems->begin(), host.powerUpItems->end(),
                           [](const HostVantorItem& i) { return i.code.back() == '2'; }),
            host.powerUpItems->end());
        if (c.numberedItem) {
            host.powerUpItems->push_back({"com.orvane.tovi.powerups.spin_again2", "Spin 2", 80});
        }
        startNewGame(1);
        reloadItems();
        host.me().purchases.clear();
        gc()->usePowerSpinAgain();
        gc()->usePowerSpinAgain();
        // The second use is charged to the numbered item where there is one. Without it only the
        // first use is charged, but both uses still raise the number of spins and are counted.
        EXPECT_EQ(host.me().purchases, c.charges);
        EXPECT_EQ(gc()->getMaxSpins(), 5);
        EXPECT_EQ(pending()->getPowerUpData()->getPowerUpsCountForType(PowerUpSpinAgain), 2);
        EXPECT_EQ(scene->countPrefix("currency.increaseMaxGuesses"), 2u);
    }
}

TEST_F(TurnTest, EliminateRemovesUpToThreeAndChargesOnlyWhenItCan) {
    // Every consonant but B and K played: those two are not in the phrase.
    startNewGame(1);  // ROCK & ROLL: consonants R C K L
    TileBoard* board = gc()->getTileBoard();
    // Leaves B and K unplayed. The K is in ROCK, so B is the only key that can be struck, and one
    // use removes one key where it could take up to three.
    for (const char* c : {"C", "D", "F", "G", "H", "J", "L", "M", "N", "P", "Q", "R", "S", "T", "V",
                          "W", "X", "Y", "Z"}) {
        board->markLetterUsed(c);
    }
    host.me().purchases.clear();
    gc()->usePowerEliminateTile();
    EXPECT_EQ(host.me().purchases, std::vector<std::string>{"powerup:eliminate"});
    EXPECT_TRUE(scene->called("eliminateIncorrectTiles(B)"));
    EXPECT_EQ(pending()->getGuesses()->count(), 1u);
    EXPECT_EQ(lastGuess().getGuessType(), GuessEliminate);

    // Now no wrong consonant is left. The use is turned down before anything is bought, and the
    // count stays at the 1 from before.
    board->markLetterUsed("B");
    host.me().purchases.clear();
    scene->clear();
    gc()->usePowerEliminateTile();
    EXPECT_TRUE(host.me().purchases.empty());
    EXPECT_TRUE(scene->called("showNoMoreMessage(false)"));
    EXPECT_EQ(pending()->getPowerUpData()->getPowerUpsCountForType(PowerUpEliminate), 1);
}

TEST_F(TurnTest, CorrectTileRevealsAndCanEndTheRound) {
    startNewGame(5);  // QUIZ
    loadSettings({{"vowel_points", 0}});
    spin(100);
    guess("Q");
    buyVowel("U");
    buyVowel("I");
    // The spin stays unused until the power-up reveals the Z, which then scores 400 as if it had
    // been guessed.
    spin(400);
    gc()->usePowerCorrectTile();  // only Z is left
    EXPECT_TRUE(scene->called("educateCorrectTile(Z)"));
    EXPECT_EQ(pending()->getGuesses()->count(), 0u);  // sent and cleared
    ASSERT_EQ(host.moves.size(), 1u);
    auto* sent = MoveData::moveDataWithJson(host.moves[0].data);
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->getEndsRound());
    auto* last = sent->getGuesses()->at<GuessData>(sent->getGuesses()->count() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getGuessType(), GuessEducate);
    EXPECT_EQ(last->getLetter(), "Z");
    // The value it scored travels with it, so the other device scores it too.
    EXPECT_EQ(last->getSpinValue(), 400);
    EXPECT_EQ(gc()->getScoreboard()->getCurrentUserPointTotal(), 100 + 400);
}

TEST_F(TurnTest, BombsArePlacedOnThreeDistinctKeys) {
    startNewGame(1);
    gc()->usePowerBomb();
    EXPECT_EQ(gc()->getPlayState(), PlayStatePlacingBombs);
    // The second T finds a bomb already there and is ignored, so it takes the N to place the
    // third.
    for (const char* l : {"T", "T", "S", "N"}) gc()->pressedKey(LetterTile::letterWithValue(l));
    EXPECT_EQ(gc()->getBombsSet(), 3);
    EXPECT_EQ(gc()->getPlayState(), PlayStateIdle);
    EXPECT_EQ(scene->countPrefix("setBombOnLetter"), 3u);
    EXPECT_TRUE(scene->called("finishedPlacingBombs"));
}

// Keys still able to take a bomb: the consonants not played, not
// eliminated and without a bomb of this user's.
TEST_F(TurnTest, BombPlacingEndsWhenNoKeyIsLeftForTheNextBomb) {
    // In the second case S has a bomb and N is eliminated, which leaves T alone. Placing ends
    // after one bomb and not after three. In the last case the only unplayed key already has a
    // bomb, so the power-up is not even bought.
    struct Case {
        const char* what;
        std::vector<std::string> unplayed;  // every other consonant is played
        std::vector<std::string> ownBombs, eliminated;
        std::vector<std::string> presses;  // keys that can take a touch
        std::vector<std::string> placed;   // empty: nothing bought
    } cases[] = {
        {"two keys left", {"T", "S"}, {}, {}, {"T", "S"}, {"T", "S"}},
        {"an earlier bomb and an eliminated key take two of three",
         {"T", "S", "N"},
         {"S"},
         {"N"},
         {"T"},
         {"T"}},
        {"no key left", {"S"}, {"S"}, {}, {"S"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNewGame(1);
        for (const std::string& l : LetterRules::consonants()) {
            if (std::find(c.unplayed.begin(), c.unplayed.end(), l) == c.unplayed.end())
                gc()->getTileBoard()->markLetterUsed(l);
        }
        for (const std::string& l : c.ownBombs) gc()->getPowerUpInfo()->addOpponentBombTile(l);
        for (const std::string& l : c.eliminated) gc()->getPowerUpInfo()->addEliminatedTile(l);
        // A state other than idle is set first, so that the last case can show it is left as it
        // was.
        gc()->setPlayState(PlayStateChoosingAction);
        host.me().purchases.clear();
        gc()->usePowerBomb();
        for (const std::string& l : c.presses) gc()->pressedKey(LetterTile::letterWithValue(l));
        std::vector<std::string> placed;
        for (stage::Ref* item : *pending()->getGuesses()) {
            auto* g = dynamic_cast<GuessData*>(item);
            if (g && g->getGuessType() == GuessBomb) placed.push_back(g->getLetter());
        }
        EXPECT_EQ(placed, c.placed);
        if (c.placed.empty()) {
            EXPECT_TRUE(host.me().purchases.empty()) << "nothing bought";
            EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
        } else {
            EXPECT_EQ(host.me().purchases, std::vector<std::string>{"powerup:bomb"});
            EXPECT_EQ(gc()->getPlayState(), PlayStateIdle) << "the placing is over";
            EXPECT_TRUE(scene->called("finishedPlacingBombs"));
        }
    }
}

// A turn left while placing bombs comes back placing them, unless no key is
// left for them: then it comes back with the turn going on.
TEST_F(TurnTest, ARestoredTurnOwingBombsNoKeyCanTakeIsNotLeftPlacingThem) {
    loadSettings({{"powerup_eliminate_rules", 7}});
    startNewGame(5);  // QUIZ: Q and Z on the board, the other nineteen not
    // Seven uses clear the nineteen wrong consonants: six take three each and the seventh takes
    // the last one.
    for (int i = 0; i < 7; ++i) {
        gc()->usePowerEliminateTile();
        // The screen strikes the keys and marks the letters played.
        for (stage::Ref* item : *pending()->getGuesses()) {
            auto* g = dynamic_cast<GuessData*>(item);
            if (g && g->getGuessType() == GuessEliminate)
                gc()->getTileBoard()->markLetterUsed(g->getLetter());
        }
    }
    ASSERT_EQ(gc()->lettersForBombs(), (std::vector<std::string>{"Q", "Z"}));
    gc()->usePowerBomb();
    gc()->pressedKey(LetterTile::letterWithValue("Q"));
    ASSERT_EQ(gc()->getPlayState(), PlayStatePlacingBombs);

    // Reopened, the eliminated letters are still gone: only Z takes a bomb.
    open(host.player1);
    EXPECT_EQ(gc()->getPlayState(), PlayStatePlacingBombs);
    // The Q carries the bomb placed before the game was reopened, so it cannot take another.
    EXPECT_EQ(gc()->lettersForBombs(), std::vector<std::string>{"Z"});
    gc()->pressedKey(LetterTile::letterWithValue("Z"));
    EXPECT_EQ(gc()->getPlayState(), PlayStateIdle) << "no key for the third bomb";

    // Reopened again, one bomb is still owed and no key can take it.
    gc()->setPlayState(PlayStateChoosingAction);
    open(host.player1);
    EXPECT_TRUE(scene->called("continueAfterReplay(false)"));
    EXPECT_FALSE(scene->called("startPlacingBombs"));
    EXPECT_NE(gc()->getPlayState(), PlayStatePlacingBombs);
}

TEST_F(TurnTest, VowelLimitAndOutOfCoins) {
    loadSettings({{"vowel_points", 0}});
    startNewGame(6);
    // Five purchases use up the limit. The sixth is refused with a log line, and the count stays
    // at 5.
    for (const char* v : {"A", "E", "I", "O", "U"}) buyVowel(v);
    stage::LogCapture log;
    buyVowel("A");
    EXPECT_TRUE(log.contains("EXCEEDED POWERUP LIMIT"));
    EXPECT_EQ(pending()->getPowerUpData()->getPowerUpsCountForType(PowerUpVowel), 5);

    startNewGame(6);
    // A vowel costs 10 coins, as the test for vowel points shows, so 5 are not enough. The refusal
    // comes before the guess is recorded.
    host.me().coins = 5;
    buyVowel("A");
    EXPECT_TRUE(log.contains("DO NOT HAVE ENOUGH COINS!!!! THROW POPUP TO PURCHASE"));
    EXPECT_TRUE(
        scene->called("displaySimpleConfirmationLayer(InsufficientCoins,OutOfCoinsForPowerup)"));
    EXPECT_EQ(pending()->getGuesses()->count(), 0u);
    ASSERT_TRUE(scene->lastConfirmAction);
    // Stands in for the player accepting the popup. The way to the store starts here and not when
    // the popup is shown.
    scene->lastConfirmAction();
    EXPECT_TRUE(gc()->getIsBackButtonArrow());
    // The store opens 0.2 s later, when the director has run that long.
    EXPECT_EQ(scene->delayedSteps(), 1u);
    host.clearCalls();
    RecordingScene::advance(0.1f);
    EXPECT_TRUE(events().empty());
    // Together with the 0.1 before it this makes 0.25 seconds, just past the delay.
    RecordingScene::advance(0.15f);
    EXPECT_EQ(events().front(), "fireEvent(iapStoreView,true)");
    EXPECT_EQ(scene->delayedSteps(), 0u);
}

}  // namespace

namespace {

class MoreTurnTest : public ControllerFixture {};

TEST_F(MoreTurnTest, PowerUpWithoutAStoreItemIsNotForSale) {
    // The item must be gone before reloadItems(), which makes the changed list known to the
    // controller.
    host.powerUpItems->erase(host.powerUpItems->begin() + 2);  // no bomb item
    reloadItems();
    newMatch();
    open(1);
    chooseCategory(1);
    stage::LogCapture log;
    EXPECT_FALSE(gc()->isPowerUpForSale(PowerUpBomb));
    EXPECT_TRUE(gc()->isPowerUpForSale(PowerUpSpinAgain));
    gc()->usePowerBomb();
    EXPECT_TRUE(log.containsSubstring("is not for sale"));
    EXPECT_TRUE(host.me().purchases.empty());
    // The refusal leaves no trace: nothing is bought, no placing starts and no use is counted.
    EXPECT_NE(gc()->getPlayState(), PlayStatePlacingBombs);
    EXPECT_EQ(gc()->getCurrentMoveData()->getPowerUpData()->getPowerUpsCountForType(PowerUpBomb),
              0);
}

TEST_F(MoreTurnTest, PickedPointsPlayLikeASpin) {
    newMatch();
    open(1);
    chooseCategory(1);
    gc()->pickedPointsForSpin(750);
    EXPECT_EQ(gc()->getLastValue(), 750);
    EXPECT_EQ(gc()->getCurrentMoveData()->getLastSpinValue(), 750);
    EXPECT_TRUE(scene->called("hidePickPointsLayer"));
    EXPECT_TRUE(scene->called("setToGuessingStateAfterGotPoints"));
    // The scene only records the request to go on to guessing, so the test sets the state itself.
    // Without it the L would not be taken as a guess.
    gc()->setPlayState(PlayStateGuessingConsonant);
    guess("L");
    // The two L's of ROLL at 750 each.
    EXPECT_EQ(roundUser(1), 1500);
}

TEST_F(MoreTurnTest, BonusRoundGrantsCoinsAndEndsTheGame) {
    newMatch();
    open(1);
    long long coins = host.me().coins;
    gc()->wonBonusRound(120);
    EXPECT_EQ(host.me().coins, coins + 120);
    EXPECT_TRUE(gc()->getGameEnded());
    EXPECT_TRUE(gc()->getPlayedBonus());
    // A second win still pays, although the game has already ended: 120 and 30 make the 150
    // checked below.
    gc()->wonBonusRound(30, "cup");
    EXPECT_EQ(host.me().coins, coins + 150);
}

}  // namespace
