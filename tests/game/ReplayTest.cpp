// Rebuilding a match from the host's move list, and bad moves on the wire.
#include <gtest/gtest.h>

#include <functional>

#include "ControllerFixture.h"
#include "MoveText.h"
#include "app/AppDelegate.h"
#include "base/Log.h"
#include "core/Director.h"
#include "game/TileBoard.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/LetterTile.h"

namespace {

// Each test queues moves in the fake host's list, sets whose turn it is and then opens the match
// as one player. The controller has to rebuild rounds, board and scores from that list alone.
// roundUser and roundOpp are relative to the player who opened last, so the same score changes
// sides when the other player opens.
class ReplayTest : public ControllerFixture {
protected:
    // Player 1's opening move of round 1 on ROCK & ROLL.
    static MoveText opening() {
        MoveText m;
        m.userID = "1";
        m.phrase = "ROCK & ROLL";
        // A guess is letter, wheel value and type. R stands on two tiles of ROCK & ROLL, so this
        // move is worth 2 x 500 = 1000 and leaves "R___ & R___". Many expected values below start
        // from these two results.
        m.guesses = {{"R", 500, 0}, {"", -1, 4}};
        return m;
    }
    // The sender given to the host is separate from the userID inside the text. Most tests keep
    // the two equal; MoverIsWhoTheHostSaysNotWhatTheTextClaims makes them differ on purpose.
    void add(const MoveText& m, long long user) { host.addMoveText(m.json(), user); }
    MoveData* pending() { return gc()->getCurrentMoveData(); }
};

// Being the mover is not enough: in the third case player 1 has the turn, but a resignation by
// player 2 still leads to the summary. The game counts as new in all three cases, while the round
// is new only where the category is offered.
TEST_F(ReplayTest, NewGameOffersTheCategoryOnlyToTheMover) {
    struct Case {
        long long user;
        long long resigned;
        const char* shown;
        bool newRound;
    } cases[] = {{1, 0, "showCategorySelection", true},
                 {2, 0, "showSummaryWithType(3)", false},
                 {1, 2, "showSummaryWithType(3)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        newMatch();
        host.resignedUser = c.resigned;
        open(c.user);
        EXPECT_TRUE(scene->called(c.shown));
        EXPECT_EQ(gc()->getIsNewRound(), c.newRound);
        EXPECT_EQ(gc()->getIsNewGame(), true);
    }
}

TEST_F(ReplayTest, OpponentsTurnIsReplayedThenHandedOver) {
    add(opening(), 1);
    host.turn = 2;
    open(2);
    EXPECT_EQ(gc()->getPlayState(), PlayStateReplaying);
    EXPECT_TRUE(scene->called("loadSummaryWithReplay"));
    // The board model is revealed before the animation.
    EXPECT_EQ(revealed(), "R___ & R___");
    // The score lags behind the board: tiles are already up while the points wait for the replay
    // to finish. If the rebuild added them too, the total after playReplay would be 2000 rather
    // than 1000.
    EXPECT_EQ(roundOpp(1), 0);
    playReplay();
    EXPECT_EQ(roundOpp(1), 1000);
    EXPECT_TRUE(scene->called("continueAfterReplay(false)"));
    // The 500 from the replayed spin must not linger as the current wheel value, or it would carry
    // over into player 2's own turn.
    EXPECT_EQ(gc()->getLastValue(), kWheelNone);
}

// A guess of type 2 wipes the mover's points for the round. The test checks this along two paths,
// the silent rebuild of a player's own move and the animated replay of the other player's move,
// since both have to reach the same scores.
TEST_F(ReplayTest, OpponentBankruptInAReplayedMove) {
    MoveText m = opening();
    m.guesses = {{"R", 500, 0}, {"", -1, 2}, {"", -1, 4}};
    add(m, 1);
    host.turn = 2;
    // Applied silently (the opponent's device after its own move).
    open(1);
    EXPECT_EQ(roundUser(1), 0);
    // R earned 2 x 500 = 1000 before the bankrupt entry, so the real score drops to 0 while the
    // would-be score keeps the 1000.
    EXPECT_EQ(gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getWouldBeUserPoints(), 1000);
    // Applied as the other player sees it.
    MoveText reply;
    reply.userID = "2";
    // L is on two tiles, so this reply is worth 2 x 300 = 600. That amount has to survive player
    // 1's second bankruptcy below.
    reply.guesses = {{"L", 300, 0}, {"", -1, 4}};
    add(reply, 2);
    host.turn = 1;
    open(1);
    playReplay();
    EXPECT_EQ(roundUser(1), 0);
    EXPECT_EQ(roundOpp(1), 600);
    MoveText bust;
    bust.userID = "1";
    // C would add 100 for its single tile before the wipe. Player 2's 600 must stay, which shows
    // that a bankruptcy touches the mover's side and not the other.
    bust.guesses = {{"C", 100, 0}, {"", -1, 2}};
    add(bust, 1);
    host.turn = 2;
    open(2);
    playReplay();
    EXPECT_EQ(roundOpp(1), 0);
    EXPECT_EQ(roundUser(1), 600);
}

TEST_F(ReplayTest, OwnEarlierMovesScoreWithoutTouchingThePendingMove) {
    MoveText m = opening();
    // C and K carry negative values: they open their tiles but score nothing, so the move stays at
    // 1000 while the board gains both letters.
    m.guesses = {{"R", 500, 0}, {"C", -1, 0}, {"K", -2, 0}, {"", -1, 4}};
    add(m, 1);
    MoveText reply;
    reply.userID = "2";
    reply.guesses = {{"", -1, 4}};
    add(reply, 2);
    host.turn = 1;
    open(1);
    // The rebuild runs player 1's old guesses through the same match that holds the new pending
    // move. If they were recorded there as well, the next move sent would repeat them, so the
    // count is checked before and after the replay.
    EXPECT_EQ(pending()->getGuesses()->count(), 0u);
    playReplay();
    EXPECT_EQ(roundUser(1), 1000);
    EXPECT_EQ(pending()->getMovePoints(), 0);
    EXPECT_EQ(pending()->getGuesses()->count(), 0u);
    EXPECT_EQ(revealed(), "R_CK & R___");
}

// Three finished rounds are followed by an entry with no usable move in it. That entry must add
// nothing to the scores, and the end of round 3 must not open a fourth round.
TEST_F(ReplayTest, EndedGameLeavesOutItsClosingMove) {
    // Round 3 solved by player 1, the closing move sent by player 2.
    MoveText r1 = opening();
    r1.phrase = "QUIZ";
    r1.solveAttempt = "UIZ";  // one key per tile still open
    r1.guesses = {{"Q", 700, 0}};
    r1.endsRound = true;
    add(r1, 1);
    MoveText r2;
    r2.userID = "2";
    r2.phrase = "SUNNY DAY";
    r2.categoryId = 4;
    r2.guesses = {{"N", 100, 0}};
    // Solve keys skip tiles that are already up: with both N's of SUNNY DAY open, the remaining
    // tiles in order are S, U, Y, D, A, Y.
    r2.solveAttempt = "SUYDAY";
    r2.endsRound = true;
    add(r2, 2);
    // The copy keeps the phrase QUIZ and the end-of-round flag of round 1. Z is opened first this
    // time, so the keys left to type are QUI.
    MoveText r3 = r1;
    r3.guesses = {{"Z", 900, 0}};
    r3.solveAttempt = "QUI";
    add(r3, 1);
    host.addMoveText("(null)", 2);
    host.gameOver = true;
    host.turn = 0;
    open(1);
    EXPECT_EQ(host.count("getMoveData"), 4u);  // each entry once
    // Round totals come from letters alone: one Q at 700 and one Z at 900 for player 1, two N's at
    // 100 for player 2. Solving a round adds no points here.
    EXPECT_EQ(gc()->getScoreboard()->getCurrentUserPointTotal(), 700 + 900);
    EXPECT_EQ(gc()->getScoreboard()->getOpponentPointTotal(), 200);
    EXPECT_EQ(gc()->getCurrentRound(), 3u);
    EXPECT_TRUE(scene->called("showSummaryWithType(3)"));
}

TEST_F(ReplayTest, EndedGamesWithFewMovesReadOnlyTheirListAndShowTheLastMovePlayed) {
    struct Case {
        int moves;
        long long resigned;
        const char* board;  // as the ended game shows it
    } cases[] = {{0, 0, ""}, {1, 0, "R___ & R___"}, {1, 2, "R___ & R___"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << " moves, resigned " << c.resigned);
        newMatch();
        // newMatch comes first and the recorded calls are dropped after it, so the reads counted
        // below belong to this case's open.
        host.clearCalls();
        for (int i = 0; i < c.moves; ++i) add(opening(), 1);
        host.gameOver = true;
        host.resignedUser = c.resigned;
        open(1);
        std::vector<std::string> read;
        for (const HostCall& call : host.callsNamed("getMoveData")) read.push_back(call.args.at(0));
        // With no moves the expected list is empty; with one move it holds a single "0", meaning
        // that entry 0 is read once and no index past the end of the list is tried.
        EXPECT_EQ(read, std::vector<std::string>(c.moves ? 1 : 0, "0"));
        EXPECT_EQ(revealed(), c.board);
        EXPECT_TRUE(scene->called("showSummaryWithType(3)"));
        EXPECT_FALSE(scene->called("showCategorySelection"));
    }
}

// Rounds 1 and 2 end normally, but a flag claiming the end of round 3 must neither award its
// points nor move the match on to a round 4.
TEST_F(ReplayTest, LastRoundEndIsNotAwardedDuringTheRebuild) {
    MoveText r1 = opening();
    r1.endsRound = true;
    r1.solveAttempt = "OCKOLL";
    add(r1, 1);
    MoveText r2;
    r2.userID = "2";
    r2.phrase = "QUIZ";
    r2.endsRound = true;
    r2.guesses = {{"Q", 300, 0}};
    r2.solveAttempt = "UIZ";
    add(r2, 2);
    // This copy still has endsRound set and round 1's keys OCKOLL, which do not fit BIG BAD WOLF.
    // The flag alone must not close round 3. B is on two tiles, giving the 200 expected below.
    MoveText r3 = r1;
    r3.phrase = "BIG BAD WOLF";
    r3.guesses = {{"B", 100, 0}};
    add(r3, 1);
    MoveText r3b;
    r3b.userID = "2";
    r3b.guesses = {{"", -1, 4}};
    add(r3b, 2);
    host.turn = 1;
    open(1);
    // Round 3 is not over yet on this device.
    EXPECT_EQ(gc()->getCurrentRound(), 3u);
    EXPECT_EQ(roundUser(3), 200);
    EXPECT_TRUE(scene->called("setRoundNumber(3)"));

    // A move that claims to end round 3 does not move past it.
    MoveText r3c = r3b;
    r3c.endsRound = true;
    // Replacing the text of the fourth entry in place keeps the list order, so the move added next
    // becomes the fifth entry and round 3 goes on after the claimed end.
    host.moves.back().data = r3c.json();
    MoveText more = r3b;
    more.userID = "1";
    add(more, 1);
    host.turn = 2;
    open(2);
    EXPECT_EQ(gc()->getCurrentRound(), 3u);
    EXPECT_FALSE(gc()->getScoreboard()->getRoundscoreForRoundNumber(3)->getWinnerPointsAwarded());
}

// The saved text carries a phrase of its own after a round that has ended, so it must open round 2
// and not be played on the board of round 1. No replay is run by the test: open alone has to bring
// back the board, the guessed key and the points.
TEST_F(ReplayTest, SavedTurnThatStartedTheNextRoundIsRestored) {
    MoveText r1 = opening();
    r1.endsRound = true;
    r1.solveAttempt = "OCKOLL";
    add(r1, 1);
    host.turn = 2;
    MoveText saved;
    saved.userID = "999";  // overwritten with the user's id on opening
    saved.phrase = "QUIZ";
    saved.categoryId = 5;
    saved.guesses = {{"Q", 300, 0}};
    host.users[2].clientData = saved.json();
    open(2);
    EXPECT_EQ(pending()->getUserID(), "2");
    EXPECT_EQ(gc()->getCurrentRound(), 2u);
    EXPECT_TRUE(scene->called("loadWithBoard(QUIZ)"));
    EXPECT_EQ(revealed(), "Q___");
    EXPECT_EQ(roundUser(2), 300);
    // Player 1 won round 1 with 2 x 500, and that round must stay counted although the match has
    // already moved to the saved turn's round.
    EXPECT_EQ(gc()->getScoreboard()->getOpponentPointTotal(), 1000);
    EXPECT_TRUE(scene->called("updateGuessedLetter(Q)"));
    EXPECT_TRUE(scene->called("continueAfterReplay(false)"));
}

// Both cases end with the same raised spin limit, because the limit follows the bought power-up
// and not the guesses. The count of spins used does follow the guesses: a letter and a lost turn
// make 2, an empty list makes 0.
TEST_F(ReplayTest, SavedTurnRestoresSpinsAndBoughtSpins) {
    const struct Case {
        const char* label;
        std::vector<GuessText> guesses;
        int timesSpin;
    } cases[] = {
        {"letter and lost turn", {{"L", 100, 0}, {"", -1, 1}}, 2},
        // A bought spin counts even before anything was played with it.
        {"only the bought spin", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        newMatch();
        add(opening(), 1);
        host.turn = 2;
        MoveText saved;
        saved.userID = "2";
        saved.guesses = c.guesses;
        saved.powerUps = {4};
        host.users[2].clientData = saved.json();
        open(2);
        // When the saved turn has no guesses the opponent's move is shown again, so its replay has
        // to finish before the spin counters are read.
        if (scene->replayMove) playReplay();
        EXPECT_EQ(gc()->getMaxSpins(), 4);
        EXPECT_EQ(gc()->getTimesSpin(), c.timesSpin);
        EXPECT_TRUE(scene->called("currency.increaseMaxGuesses"));
        EXPECT_EQ(gc()->getPowerUps()->getPowerUpsCountForType(PowerUpSpinAgain), 1);
    }
}

// Damaged counts must fall back to a usable number without costing the player the rest of the
// turn. Text and negative values become 0, 1.5 is cut to 1 and 1e12, far beyond an int, becomes 0.
TEST_F(ReplayTest, SavedTurnKeepsTheShufflesBoughtAndPeersCountsStayUnread) {
    const struct Case {
        const char* label;
        const char* counts;  // the saved text's two counts
        int shuffles, ugcShuffles;
    } cases[] = {
        {"both bought", R"("shuffle_count":2,"ugc_shuffle_count":1)", 2, 1},
        {"missing", R"("other":0)", 0, 0},
        {"not counts", R"("shuffle_count":"2","ugc_shuffle_count":-3)", 0, 0},
        {"fraction and too large", R"("shuffle_count":1.5,"ugc_shuffle_count":1e12)", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        newMatch();
        add(opening(), 1);
        host.turn = 2;
        MoveText saved;
        saved.userID = "2";
        saved.guesses = {{"L", 100, 0}};
        std::string text = saved.json();
        // This has to match what MoveText writes character for character. If the format changes,
        // find returns npos and replace throws std::out_of_range, so the test stops instead of
        // passing with unchanged text.
        const std::string written = R"("shuffle_count":0,"ugc_shuffle_count":0)";
        text.replace(text.find(written), written.size(), c.counts);
        host.users[2].clientData = text;
        open(2);
        if (scene->replayMove) playReplay();
        EXPECT_EQ(pending()->getShuffleCount(), c.shuffles);
        EXPECT_EQ(pending()->getUGCShuffleCount(), c.ugcShuffles);
        EXPECT_EQ(revealed(), "R___ & R_LL") << "the turn itself came back";
    }
    // A peer's counts are never read.
    MoveData* peer = MoveData::moveDataWithJson(opening().json().replace(
        opening().json().find(R"("shuffle_count":0)"), 17, R"("shuffle_count":4)"));
    // 17 is the length of "shuffle_count":0 with its quotes. The opening quote in the search text
    // keeps it from matching inside ugc_shuffle_count. The text then says 4, yet reading it as an
    // ordinary move must give 0.
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->getShuffleCount(), 0);
}

// Saved text that cannot be parsed must still leave a pending move that belongs to the opening
// player, with the opponent's last move replayed as if nothing had been saved.
TEST_F(ReplayTest, UnreadableSavedMoveStartsAnEmptyTurn) {
    add(opening(), 1);
    host.turn = 2;
    host.users[2].clientData = "{not json";
    stage::LogCapture log;
    open(2);
    ASSERT_NE(pending(), nullptr);
    EXPECT_EQ(pending()->getUserID(), "2");
    EXPECT_FALSE(pending()->takenAnyActions());
    EXPECT_TRUE(scene->called("loadSummaryWithReplay"));
}

TEST_F(ReplayTest, ReopeningKeepsTheTurnInProgress) {
    add(opening(), 1);
    host.turn = 2;
    open(2);
    playReplay();
    spin(400);
    guess("L");
    // Guessing a letter does not write the turn to the host. It is therefore up to the second open
    // to save the running turn before it rebuilds, or L and its 2 x 400 = 800 points would be
    // lost.
    ASSERT_TRUE(host.users[2].clientData.empty());
    // The host opens the game again before anything was saved.
    open(2);
    EXPECT_FALSE(host.users[2].clientData.empty());
    EXPECT_EQ(roundUser(1), 800);
    EXPECT_EQ(revealed(), "R___ & R_LL");
    // And going to the background keeps it too.
    spin(100);
    guess("C");
    gc()->applicationDidEnterBackground();
    auto* saved = MoveData::moveDataWithJson(host.users[2].clientData);
    ASSERT_NE(saved, nullptr);
    // L was restored and C was guessed afterwards, so a count of 2 shows that the background save
    // appends to the restored turn and does not start a new one.
    EXPECT_EQ(saved->getGuesses()->count(), 2u);
}

// When the host refuses a winning move, the user must see the win as their own on reopening, and
// the same move must be sent again. Both ways to finish a round are covered, a typed solution and
// a last letter.
TEST_F(ReplayTest, UndeliveredWinningTurnIsTheUsersAndGoesOutAgain) {
    // Player 2 finishes round 1 (R and L are up) but the host refuses the move.
    const struct Case {
        const char* label;
        std::function<void()> finish;
        int userTotal;
    } cases[] = {
        {"solve", [this] { solve("OCKO"); }, 800},
        {"last letter",
         [this] {
             spin(100);
             guess("C");
             spin(100);
             guess("K");
             // O fills both open tiles and ends the round without changing the points, so the
             // total is 800 for L plus 100 each for C and K.
             buyVowel("O");
         },
         800 + 100 + 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        newMatch();
        add(opening(), 1);
        host.turn = 2;
        open(2);
        playReplay();
        spin(400);
        guess("L");
        host.sendResult = false;
        c.finish();
        // The list still holds just the opening move, which proves the refusal took effect, while
        // the pending move is already marked as ending the round.
        ASSERT_EQ(host.moves.size(), 1u);
        ASSERT_TRUE(pending()->getEndsRound());
        host.sendResult = true;

        open(2);
        Roundscore* round1 = gc()->getScoreboard()->getRoundscoreForRoundNumber(1);
        EXPECT_EQ(round1->getWinner(), RoundWinnerCurrentUser);
        // Player 1 had 1000 in this round but lost it, and points of a lost round do not reach the
        // total.
        EXPECT_EQ(gc()->getScoreboard()->getOpponentPointTotal(), 0);
        EXPECT_EQ(gc()->getScoreboard()->getCurrentUserPointTotal(), c.userTotal);
        // The controller must not treat the restored winning turn as a round the opponent has won.
        EXPECT_FALSE(scene->called("continueAfterReplay(true)"));
        // The finished turn went out this time, and nothing of it stays saved.
        ASSERT_EQ(host.moves.size(), 2u);
        auto* sent = MoveData::moveDataWithJson(host.moves.back().data);
        ASSERT_NE(sent, nullptr);
        EXPECT_TRUE(sent->getEndsRound());
        EXPECT_TRUE(host.users[2].clientData.empty());
        EXPECT_EQ(gc()->getCurrentRound(), 1u);
    }
}

// Half-typed keys must not come back as part of the move. If OC survived reopening, the full
// solution would be appended as OCOCKO, or the keys would land on the wrong tiles.
TEST_F(ReplayTest, SolutionTypedButNotConfirmedIsDroppedOnReopening) {
    // Player 2 starts typing the solution and leaves before confirming it.
    const struct Case {
        const char* label;
        bool background;
    } cases[] = {{"background", true}, {"reopened", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        newMatch();
        add(opening(), 1);
        host.turn = 2;
        open(2);
        playReplay();
        spin(400);
        guess("L");
        typeSolve("OC");
        // One case saves through the background call first, the other relies on open to save the
        // turn. The leftover keys have to be dropped on both paths.
        if (c.background) gc()->applicationDidEnterBackground();
        open(2);
        EXPECT_EQ(pending()->getSolveAttempt(), "");
        EXPECT_EQ(revealed(), "R___ & R_LL");
        // Dropping the typed keys must not take the L guess with it.
        ASSERT_EQ(pending()->getGuesses()->count(), 1u);

        // The whole solution typed again is right, and only it goes out.
        solve("OCKO");
        EXPECT_EQ(gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getWinner(),
                  RoundWinnerCurrentUser);
        ASSERT_EQ(host.moves.size(), 2u);
        auto* sent = MoveData::moveDataWithJson(host.moves.back().data);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->getSolveAttempt(), "OCKO");
        EXPECT_TRUE(sent->getEndsRound());
    }
}

// The power-up is paid for when it is used, before any letter is chosen. For 0, 1, 2 and 3 letters
// placed, reopening must ask for exactly the missing ones and must not charge again.
TEST_F(ReplayTest, BombsPaidForButNotPlacedAreOfferedAgain) {
    // None of these letters is in ROCK & ROLL, so placing a bomb on them cannot coincide with an
    // open tile.
    const std::vector<std::string> keys = {"T", "S", "N"};
    for (std::size_t placed = 0; placed <= keys.size(); ++placed) {
        SCOPED_TRACE(placed);
        newMatch();
        add(opening(), 1);
        host.turn = 2;
        open(2);
        playReplay();
        // Earlier purchases are cleared so that the final comparison holds the bomb alone; a
        // second charge after reopening would show up there as an extra entry.
        host.me().purchases.clear();
        gc()->usePowerBomb();
        for (std::size_t i = 0; i < placed; ++i)
            gc()->pressedKey(LetterTile::letterWithValue(keys[i]));
        gc()->applicationDidEnterBackground();
        open(2);
        if (scene->replayMove) playReplay();  // nothing played yet: shown again
        const bool owed = placed < keys.size();
        EXPECT_EQ(scene->called("startPlacingBombs"), owed);
        EXPECT_EQ(gc()->getPlayState() == PlayStatePlacingBombs, owed);
        EXPECT_EQ(gc()->getBombsSet(), static_cast<int>(placed));
        // Continues with the key after the last one placed. With one placed before leaving, S and
        // N are pressed here and the final list must read T, S, N with no repeats.
        for (std::size_t i = placed; owed && i < keys.size(); ++i)
            gc()->pressedKey(LetterTile::letterWithValue(keys[i]));
        EXPECT_TRUE(owed ? scene->called("finishedPlacingBombs") : true);
        EXPECT_EQ(gc()->getPlayState(), PlayStateIdle);
        std::vector<std::string> bombs;
        for (stage::Ref* item : *pending()->getGuesses()) {
            auto* g = dynamic_cast<GuessData*>(item);
            if (g && g->getGuessType() == GuessBomb) bombs.push_back(g->getLetter());
        }
        EXPECT_EQ(bombs, keys);
        EXPECT_EQ(host.me().purchases, std::vector<std::string>{"powerup:bomb"});
    }
}

TEST_F(ReplayTest, MoverIsWhoTheHostSaysNotWhatTheTextClaims) {
    MoveText forged = opening();
    // Believing the text would credit player 1's 1000 points to player 2, so the host's sender
    // wins whenever it is known.
    forged.userID = "2";  // written by player 1's device, claiming to be player 2
    add(forged, 1);
    host.turn = 2;
    MoveText reply;
    reply.userID = "2";
    reply.guesses = {{"", -1, 4}};
    add(reply, 2);
    host.turn = 1;
    open(1);
    EXPECT_EQ(roundUser(1), 1000);
    EXPECT_EQ(roundOpp(1), 0);

    for (auto& m : host.moves) m.userId = -1;  // the host cannot say: the text is all there is
    open(1);
    // With no sender from the host the forged userID decides, and the same 1000 points change
    // sides.
    EXPECT_EQ(roundUser(1), 0);
    EXPECT_EQ(roundOpp(1), 1000);
}

// A failed count must not be mistaken for an empty list: that would look like a new game and offer
// player 1's opponent a category in a match already under way.
TEST_F(ReplayTest, HostCountFailureRebuildsNothing) {
    add(opening(), 1);
    host.moveCount = -1;
    host.turn = 2;
    open(2);
    EXPECT_EQ(host.count("getMoveData"), 0u);
    EXPECT_TRUE(scene->called("showSummaryWithType(3)"));
    EXPECT_FALSE(scene->called("showCategorySelection"));
    EXPECT_NE(gc()->getPlayState(), PlayStateReplaying);
}

// Broken entries are mixed with readable ones in a single list. The readable parts must still
// count, extreme values must not overflow, and the saved turn must come through unchanged.
TEST_F(ReplayTest, BadMovesOnTheWireAreSkipped) {
    const std::string longAttempt(10000, 'A');
    MoveText unknownType = opening();
    // One move mixes a good letter with a guess of an unknown type and one whose letter is a
    // multi-byte character. R still opens, so a bad guess does not discard its neighbours.
    unknownType.guesses = {{"R", 500, 0}, {"X", 100, 9}, {"\xF0\x9F\x98\x80", 300, 0}};
    MoveText negative;
    negative.userID = "2";
    // A value at the lowest 32-bit integer opens L like the other negative values but must not
    // pull player 2's score below 0.
    negative.guesses = {{"L", -2147483648LL, 0}, {"Z", -1, 0}};
    MoveText huge;
    huge.userID = "1";
    // Two values at the 32-bit maximum on top of the 1000 from R would wrap around to a wrong
    // total if added as plain ints; the expected score stops at the maximum.
    huge.guesses = {{"C", 2147483647LL, 0}, {"K", 2147483647LL, 0}};
    MoveText solveFlood;
    solveFlood.userID = "2";
    solveFlood.solveAttempt = longAttempt;
    MoveText custom7 = negative;
    // A game type arriving in the middle of the list must not change the type of the match, which
    // is checked after opening.
    custom7.gameType = 7;
    custom7.guesses = {{"L", 900, 0}};

    host.addMoveText("{\"userID\":", 1);
    host.addMoveText(unknownType.json(), 1);
    host.addMoveText("(null)", 2);
    host.addMoveText(negative.json(), 2);
    host.addMoveText("[1,2,3]", 2);
    host.addMoveText(huge.json(), 1);
    host.addMoveText(custom7.json(), 2);
    host.addMoveText(solveFlood.json(), 2);
    host.turn = 1;
    MoveText saved;
    saved.userID = "1";
    saved.guesses = {{"", -1, 1}};
    host.users[1].clientData = saved.json();

    stage::LogCapture log;
    open(1);
    EXPECT_TRUE(log.containsSubstring("unknown type"));
    EXPECT_EQ(gc()->getGameType(), VantorTypeRegular);
    EXPECT_EQ(roundUser(1), 2147483647);  // saturated
    EXPECT_EQ(roundOpp(1), 0);
    // One key per open tile (the two O's) at most.
    EXPECT_EQ(scene->countPrefix("replaySolveWithKey"), 2u);
    EXPECT_EQ(revealed(), "R_CK & R_LL");
    // The turn in progress is still there.
    EXPECT_EQ(pending()->getGuesses()->count(), 1u);
    EXPECT_EQ(host.users[1].clientData, saved.json());
}

}  // namespace

namespace {

class MoreReplayTest : public ControllerFixture {};

// Skipping has to leave the same state as watching: the 2 x 500 points arrive without playReplay,
// and the turn then passes on in the usual way.
TEST_F(MoreReplayTest, SkippingTheReplayAppliesTheMoveAtOnce) {
    MoveText m;
    m.userID = "1";
    m.phrase = "ROCK & ROLL";
    m.guesses = {{"R", 500, 0}, {"", -1, 4}};
    host.addMoveText(m.json(), 1);
    host.turn = 2;
    open(2);
    ASSERT_EQ(gc()->getPlayState(), PlayStateReplaying);
    gc()->skipReplay();
    EXPECT_TRUE(scene->called("skipReplay"));
    EXPECT_EQ(roundOpp(1), 1000);
    EXPECT_TRUE(scene->called("continueAfterReplay(false)"));
}

// The list has four entries but no move that can be read. Counting entries instead of moves would
// make this look like a match in progress, and player 2 could not start round 1.
TEST_F(MoreReplayTest, UnreadableListCountsOnlyMovesRead) {
    for (int i = 0; i < 3; ++i) host.addMoveText("(null)", 1);
    host.addMoveText("garbage", 2);
    host.turn = 2;
    open(2);
    EXPECT_FALSE(scene->called("loadSummaryWithReplay"));
    EXPECT_TRUE(scene->called("showCategorySelection"));
    EXPECT_EQ(gc()->getCurrentRound(), 1u);
}

}  // namespace

namespace {

class BackgroundTest : public ControllerFixture {};

// Goes through AppDelegate, which has to both stop the animation and have the controller save.
// Nothing is stored with the host before that, so the saved guess can come only from this call.
TEST_F(BackgroundTest, GoingToTheBackgroundKeepsTheTurn) {
    newMatch();
    open(1);
    chooseCategory(1);
    spin(300);
    guess("R");
    ASSERT_TRUE(host.me().clientData.empty());
    AppDelegate::applicationDidEnterBackground();
    EXPECT_FALSE(stage::Director::sharedDirector()->isAnimating());
    auto* saved = MoveData::moveDataWithJson(host.me().clientData);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getGuesses()->count(), 1u);
    AppDelegate::applicationWillEnterForeground();
    EXPECT_TRUE(stage::Director::sharedDirector()->isAnimating());
    // After the move went out nothing is saved again.
    gc()->skipTurn();
    AppDelegate::applicationDidEnterBackground();
    EXPECT_TRUE(host.me().clientData.empty());
    AppDelegate::applicationWillEnterForeground();
}

}  // namespace

namespace {

class RestoreTest : public ControllerFixture {};

// The opponent's wrong keys run over the same tiles that the saved turn has opened. Clearing them
// afterwards must not close the U again.
TEST_F(RestoreTest, OpponentsWrongAttemptDoesNotUnmarkTheRestoredTurn) {
    MoveText wrong;
    wrong.userID = "1";
    wrong.phrase = "QUIZ";
    wrong.solveAttempt = "XXXX";
    host.addMoveText(wrong.json(), 1);
    host.turn = 2;
    MoveText saved;
    saved.userID = "2";
    // U has the value 0, so this guess matters for the board alone.
    saved.guesses = {{"U", 0, 0}};
    host.users[2].clientData = saved.json();
    open(2);
    EXPECT_EQ(revealed(), "_U__");
    solve("QIZ");
    ASSERT_EQ(host.moves.size(), 2u);
    auto* sent = MoveData::moveDataWithJson(host.moves[1].data);
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->getEndsRound());
    EXPECT_TRUE(scene->called("showCorrectSolve"));
}

}  // namespace

namespace {

// What a device shows once it has opened the game (and watched any replay):
// the round, the board and every round's scores from player 1's side.
struct DeviceView {
    unsigned round;
    std::string board;
    // Scores of player 1 and player 2 for rounds 1 to 3, whichever of them holds the device, so
    // that views of both devices can be compared directly.
    std::vector<int> first, second;
    bool operator==(const DeviceView& o) const {
        return round == o.round && board == o.board && first == o.first && second == o.second;
    }
};

class PeerRoundTest : public ReplayTest {
protected:
    // Finishes any pending replay first, since the opponent's last points are missing until then.
    // For player 2 the user and opponent scores are swapped back into player 1's order.
    DeviceView viewOf(long long user) {
        open(user);
        if (scene && scene->replayMove) playReplay();
        DeviceView v{gc()->getCurrentRound(), revealed(), {}, {}};
        for (int r = 1; r <= 3; ++r) {
            v.first.push_back(user == 1 ? roundUser(r) : roundOpp(r));
            v.second.push_back(user == 1 ? roundOpp(r) : roundUser(r));
        }
        return v;
    }
};

// Each odd list is checked against a plain list that should lead to the same result. This avoids
// hand-written scores and also requires that both devices agree, since each rebuilds the match by
// itself.
TEST_F(PeerRoundTest, MovesThisLibraryNeverWritesAroundARoundsPhraseCountAlikeOnBothDevices) {
    // Round 1 is ROCK & ROLL, opened by player 1 with R for 500.
    MoveText solved = opening();
    solved.solveAttempt = "OCKOLL";
    solved.endsRound = true;
    MoveText reply;
    reply.userID = "2";
    reply.guesses = {{"C", 300, 0}, {"", -1, 4}};
    MoveText midRoundPhrase = reply;  // a new phrase before anyone solved the round
    // QUIZ has no C, so a device that took this phrase would show another board and lose the 300
    // for C. The expected view keeps both.
    midRoundPhrase.phrase = "QUIZ";
    MoveText noPhrase;  // a move after the round was won that starts no new one
    noPhrase.userID = "2";
    noPhrase.guesses = {{"Q", 300, 0}, {"", -1, 4}};
    MoveText nextRound;
    nextRound.userID = "1";
    nextRound.phrase = "QUIZ";
    // In round 2 the single Z is worth 200 to player 1. The skipped Q before it must leave no tile
    // open and no points behind.
    nextRound.guesses = {{"Z", 200, 0}, {"", -1, 4}};
    using Moves = std::vector<std::pair<MoveText, long long>>;
    struct Case {
        const char* name;
        Moves odd;
        Moves asIf;  // what both devices must show instead
        const char* log;
    } cases[] = {
        {"a phrase mid-round is ignored; the move plays on the round's board",
         {{opening(), 1}, {midRoundPhrase, 2}},
         {{opening(), 1}, {reply, 2}},
         "ignored the phrase of move 1: round 1 has not ended"},
        {"a move after a won round without the next phrase is skipped, as the last entry",
         {{solved, 1}, {noPhrase, 2}},
         {{solved, 1}},
         "skipped move 1: round 2 has no phrase"},
        {"and in the middle of the list, before the next round's phrase",
         {{solved, 1}, {noPhrase, 2}, {nextRound, 1}},
         {{solved, 1}, {nextRound, 1}},
         "skipped move 1: round 2 has no phrase"},
    };
    auto play = [&](const Moves& moves) {
        host.moves.clear();
        for (const auto& m : moves) add(m.first, m.second);
        // The turn goes to whoever did not send the last entry, even if that entry will be
        // skipped. In the second case the odd and the plain list therefore give the turn to
        // different players, and the views must match all the same.
        host.turn = moves.back().second == 1 ? 2 : 1;
        return std::make_pair(viewOf(1), viewOf(2));
    };
    auto show = [](const DeviceView& v) {
        // For the opening move alone this reads: round 1 'R___ & R___' 1000:0 0:0 0:0.
        std::string out = "round " + std::to_string(v.round) + " '" + v.board + "'";
        for (std::size_t r = 0; r < 3; ++r)
            out += " " + std::to_string(v.first[r]) + ":" + std::to_string(v.second[r]);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = play(c.asIf);
        // Capturing starts after the plain list has been played, so the expected message must come
        // from the odd one.
        stage::LogCapture logs;
        const auto seen = play(c.odd);
        EXPECT_TRUE(logs.containsSubstring(c.log));
        EXPECT_TRUE(seen.first == expected.first)
            << "player 1 sees " << show(seen.first) << ", not " << show(expected.first);
        EXPECT_TRUE(seen.second == expected.second)
            << "player 2 sees " << show(seen.second) << ", not " << show(expected.second);
        EXPECT_TRUE(seen.first == seen.second);
    }
}

}  // namespace
