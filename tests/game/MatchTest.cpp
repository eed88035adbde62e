// Two devices, one match: each turn is played through the controller on one
// device, its move goes into the host's list, and the other device opens the
// game, replays it and plays on. After every move both devices must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "ControllerFixture.h"
#include "OpenedGame.h"
#include "game/LetterRules.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/LetterTile.h"

namespace {

// The match as one device sees it, with "me" first.
struct View {
    // One entry per round, round 1 first. A winner is 1 for this device's user, 2 for the opponent
    // and 0 for neither.
    std::vector<int> mine, theirs, winners;
    int myTotal = 0, theirTotal = 0;
    unsigned int round = 0;
    std::string board;
    bool solved = false;

    // Turns the view into what the other device should show. Points and totals change places and
    // winners 1 and 2 are exchanged, so totals 600:300 with winners 1, 2, 1 become 300:600 with 2,
    // 1, 2. Round, board and solved stay as they are because both players share them.
    View mirrored() const {
        View v = *this;
        std::swap(v.mine, v.theirs);
        std::swap(v.myTotal, v.theirTotal);
        for (int& w : v.winners) w = w == 1 ? 2 : (w == 2 ? 1 : 0);
        return v;
    }
    bool operator==(const View& o) const {
        return mine == o.mine && theirs == o.theirs && winners == o.winners &&
               myTotal == o.myTotal && theirTotal == o.theirTotal && round == o.round &&
               board == o.board && solved == o.solved;
    }
};

// Used for failure messages, but also hashed by SeededRandomMatches. Changing this text changes
// the pinned hash even when play is the same.
std::ostream& operator<<(std::ostream& out, const View& v) {
    out << "round " << v.round << " board '" << v.board << "'" << (v.solved ? " solved" : "")
        << " totals " << v.myTotal << ":" << v.theirTotal << " rounds";
    for (std::size_t i = 0; i < v.mine.size(); ++i) {
        out << " [" << v.mine[i] << ":" << v.theirs[i] << " w" << v.winners[i] << "]";
    }
    return out;
}

class MatchTest : public ControllerFixture {
protected:
    // Reads the device that is open now, so the result depends on the last open(). It is a copy
    // and stays valid after another device is opened.
    View view() {
        View v;
        Scoreboard* board = gc()->getScoreboard();
        for (int r = 1; r <= 3; ++r) {
            Roundscore* s = board->getRoundscoreForRoundNumber(r);
            v.mine.push_back(s->getCurrentUserPoints());
            v.theirs.push_back(s->getOpponentPoints());
            v.winners.push_back(static_cast<int>(s->getWinner()));
        }
        v.myTotal = board->getCurrentUserPointTotal();
        v.theirTotal = board->getOpponentPointTotal();
        v.round = gc()->getCurrentRound();
        v.board = revealed();
        // There may be no board yet, for instance before a category is chosen; that counts as not
        // solved.
        v.solved = gc()->getTileBoard() && gc()->getTileBoard()->isSolved();
        return v;
    }

    // After `mover` sent a move: the mover's device reopens (not its turn), then
    // the other device opens and watches the replay. Both views must agree.
    // Leaves the other device open, ready to play.
    void handOver(long long mover) {
        ++moves;
        // The mover's own view as it sent the move (a draw goes out at once).
        const View live = view();
        // Has to be read before any device is opened, because the next device may close the match
        // after its replay. It tells later which of the two devices did the closing.
        const bool overBefore = host.gameOver;
        open(mover);
        EXPECT_NE(gc()->getPlayState(), PlayStateReplaying);
        View before = view();
        if (!overBefore) {
            // Reopening rebuilds exactly what was played.
            EXPECT_EQ(before.mine, live.mine) << "rebuilt after move " << moves;
            EXPECT_EQ(before.theirs, live.theirs) << "rebuilt after move " << moves;
            EXPECT_EQ(before.myTotal, live.myTotal);
            EXPECT_EQ(before.theirTotal, live.theirTotal);
        }
        // From here on the other device is used. Its view is taken after the replay and after the
        // wait, so it includes whatever the closing move changed.
        long long next = host.other(mover);
        open(next);
        if (scene->replayMove) playReplay();
        RecordingScene::advance(2.1f);  // a closing move goes out after the replay
        View after = view();
        EXPECT_EQ(before, after.mirrored()) << "after move " << moves;
        if (host.gameOver) {
            // Both devices are opened once more, now on a finished match. The mover comes last on
            // purpose: the view() calls below read the device that is open, and they need the
            // mover's.
            open(next);
            View endedB = view();
            open(mover);
            EXPECT_EQ(view(), endedB.mirrored()) << "ended game";
            // The totals to remember come from the device that closed the match: the mover's live
            // view if its own move ended it, otherwise the next device's view after the replay.
            // `lastViewer` records whose side `lastTotals.first` is.
            const View& closing = overBefore ? live : after;
            lastTotals = {closing.myTotal, closing.theirTotal};
            lastViewer = overBefore ? mover : next;
            // Reopened, the ended game shows the totals it closed with.
            const View& closer = overBefore ? view() : endedB;
            EXPECT_EQ(std::make_pair(closer.myTotal, closer.theirTotal), lastTotals)
                << "ended game reopened";
        }
    }

    // The device whose turn it is: choose a category when a round starts.
    void startRoundIfNeeded() {
        // A round can start in two ways: on opening the game, or after a replay that finished the
        // previous round. Otherwise the category is already chosen and must not be chosen again.
        if (scene->called("showCategorySelection") || scene->called("continueAfterReplay(true)")) {
            chooseCategory(nextCategory);
            // Cycles through 1 to 6: 5 gives 6, and 6 gives 6 % 6 + 1 = 1.
            nextCategory = nextCategory % 6 + 1;
        }
    }

    // Types what is still hidden, in board order. On "Q___" for QUIZ the keys are "UIZ". Spaces
    // between words are left to the board's tiles, so this relies on their playable flag.
    void typeTheAnswer() {
        std::string keys;
        TileBoard* board = gc()->getTileBoard();
        for (std::size_t i = 0; i < board->tileCount(); ++i) {
            TilePiece* t = board->tileAt(i);
            if (!t->getIsPlayable() || t->getIsDisplayed()) continue;
            // An accented tile is typed as its plain letter. For a plain tile realLetter() is
            // empty and the tile's own letter is used.
            std::string plain = LetterRules::realLetter(t->getLetter());
            keys += plain.empty() ? t->getLetter() : plain;
        }
        solve(keys);
    }

    // Lists letters not yet used in this round, whether or not they are in the phrase. The order
    // is fixed, so the same random index picks the same letter in every run.
    std::vector<std::string> unusedLetters(bool vowels) {
        std::vector<std::string> out;
        TileBoard* board = gc()->getTileBoard();
        const std::vector<std::string> vowelList = {"A", "E", "I", "O", "U"};
        const auto& list = vowels ? vowelList : LetterRules::consonants();
        for (const auto& l : list) {
            if (!board->isLetterUsed(l)) out.push_back(l);
        }
        return out;
    }

    // One turn of a random player; returns when the move went to the host.
    void playRandomTurn(std::mt19937& rng) {
        startRoundIfNeeded();
        const std::size_t movesBefore = host.moves.size();
        // Compared with the count at the start of the turn, so a turn that ends inside a spin,
        // guess or solve stops the loop no matter which action caused it.
        auto sent = [&] { return host.moves.size() > movesBefore || host.gameOver; };
        // Takes the generator's output directly. The standard fixes the sequence of mt19937 but
        // not the algorithms of its distributions, so using one of those could change the pinned
        // hash between libraries. Adding, removing or reordering draws changes it too.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int values[] = {kWheelBankrupt, kWheelLoseTurn, 100, 150, 200, 300, 500, 900};
        // A step whose action is not possible is skipped with `continue` but still counts, so the
        // loop ends after twelve steps even if nothing can be played.
        for (int step = 0; step < 12 && !sent(); ++step) {
            int spinsLeft = gc()->getMaxSpins() - gc()->getTimesSpin();
            // Out of ten: 0 to 4 spin, 5 buys a vowel, 6 uses a power-up, 7 solves, 8 solves
            // wrongly and 9 may reopen the game. With no spins left, 0 to 5 fall through to the
            // last branch as well, so reopening becomes more likely late in a turn.
            int action = pick(10);
            if (spinsLeft > 0 && action < 5) {
                auto consonants = unusedLetters(false);
                if (consonants.empty()) continue;
                int value = values[pick(8)];
                // A negative value is one of the two penalties, which are not followed by a guess.
                // Positive ones are counted as "letter".
                ++seen[value < 0 ? (value == kWheelBankrupt ? "bankrupt" : "lose") : "letter"];
                spin(value);
                if (value > 0)
                    guess(consonants[static_cast<std::size_t>(
                        pick(static_cast<int>(consonants.size())))]);
            } else if (spinsLeft > 0 && action == 5) {
                auto vowels = unusedLetters(true);
                if (vowels.empty() || !gc()->getPowerUps()->isPowerUpAvailable(PowerUpVowel))
                    continue;
                ++seen["vowel"];
                buyVowel(vowels[static_cast<std::size_t>(pick(static_cast<int>(vowels.size())))]);
            } else if (action == 6) {
                const PowerUpType kinds[] = {PowerUpEducate, PowerUpEliminate, PowerUpBomb,
                                             PowerUpSpinAgain};
                const PowerUpType kind = kinds[pick(4)];
                if (!gc()->getPowerUps()->isPowerUpAvailable(kind)) continue;
                if (kind == PowerUpEducate) {
                    ++seen["educate"];
                    gc()->usePowerCorrectTile();
                } else if (kind == PowerUpEliminate) {
                    ++seen["eliminate"];
                    gc()->usePowerEliminateTile();
                } else if (kind == PowerUpBomb) {
                    if (gc()->getNoMoreConsonants()) continue;
                    ++seen["bomb"];
                    gc()->usePowerBomb();
                    auto consonants = LetterRules::consonants();
                    // Runs until the controller leaves the placing state, not for a fixed number
                    // of keys. Letters are drawn from all 21 consonants, so one may come up twice;
                    // the loop then simply draws again for as long as a bomb is still to be
                    // placed.
                    while (gc()->getPlayState() == PlayStatePlacingBombs) {
                        gc()->pressedKey(LetterTile::letterWithValue(
                            consonants[static_cast<std::size_t>(pick(21))]));
                    }
                } else {
                    ++seen["spin_again"];
                    gc()->usePowerSpinAgain();
                }
            } else if (action == 7) {
                ++seen["solve"];
                typeTheAnswer();
            } else if (action == 8) {
                ++seen["wrong_solve"];
                solve("XQZ");
            } else if (pick(3) == 0) {
                // The player leaves mid-turn and opens the game again.
                ++seen["reopen"];
                // The view and the flag must be read before open(), which rebuilds the
                // controller's state from the host.
                const View before = view();
                const bool started = gc()->getCurrentMoveData()->takenAnyActions();
                open(host.userId);
                if (started) {
                    EXPECT_TRUE(scene->called("continueAfterReplay(false)"));
                    // The restored turn has to match in points, totals, round, board and solved
                    // flag, not just resume.
                    EXPECT_EQ(view(), before) << "restored turn";
                } else {
                    // Nothing to restore: the opponent's turn is shown again.
                    if (scene->replayMove) playReplay();
                    startRoundIfNeeded();
                }
            }
        }
        // Nothing ended the turn within the twelve steps, so the player passes.
        if (!sent()) {
            ++seen["pass"];
            gc()->skipTurn();
        }
        // A fatal failure returns from this helper only. The calling loops therefore have to check
        // for failures themselves before they hand over.
        ASSERT_TRUE(sent()) << "the turn did not end";
    }

    int moves = 0;
    // Not reset between the matches of one test, so a later seed starts with the category the
    // earlier match left off at. Running a seed alone can therefore play different phrases than
    // running it within a range.
    int nextCategory = 1;
    // Totals at the close of the last finished match, the total of `lastViewer` first. Both are
    // set by handOver() and mean nothing before a match has ended.
    std::pair<int, int> lastTotals;
    long long lastViewer = 0;
    // How often each kind of action was tried, summed over all matches of a test. It shows that
    // the random play really reaches every kind.
    std::map<std::string, int> seen;
};

TEST_F(MatchTest, ScriptedMatchWonOnTotals) {
    // With vowels worth nothing, the totals below are spin values times the number of consonants
    // found.
    loadSettings({{"vowel_points", 0}});
    open(1);
    chooseCategory(5);  // QUIZ
    spin(500);
    guess("Q");
    solve("UIZ");
    handOver(1);
    ASSERT_TRUE(scene->called("continueAfterReplay(true)"));
    chooseCategory(1);  // ROCK & ROLL
    spin(300);
    guess("R");
    spin(kWheelLoseTurn);
    spin(200);
    guess("L");
    gc()->skipTurn();
    handOver(2);
    spin(kWheelBankrupt);
    spin(100);
    guess("C");
    solve("OKOO");
    handOver(1);
    // Player 2's round points went with the round.
    EXPECT_EQ(view().myTotal, 0);
    EXPECT_EQ(view().theirTotal, 500 + 100);
    chooseCategory(3);  // BIG BAD WOLF
    spin(150);
    guess("B");
    solve("IGADWOLF");
    handOver(2);
    EXPECT_TRUE(host.gameOver);
    EXPECT_EQ(host.result, MatchHost::Result::GameOver);
    EXPECT_EQ(host.winner, 1);
    // Seen from player 1, whose device closes the match after the replay: 500 for the Q plus 100
    // for the C, against 150 for each of the two Bs.
    EXPECT_EQ(lastTotals, std::make_pair(600, 300));
}

TEST_F(MatchTest, LastLetterWinsARoundAndEqualTotalsDraw) {
    loadSettings({{"vowel_points", 0}});
    open(1);
    chooseCategory(5);  // QUIZ: the last letter ends the round
    spin(100);
    guess("Q");
    spin(100);
    guess("Z");
    buyVowel("U");
    buyVowel("I");
    handOver(1);
    chooseCategory(4);  // SUNNY DAY
    spin(50);
    guess("N");
    solve("SUYDAY");
    handOver(2);
    // 200 to 100 going into the last round.
    chooseCategory(5);
    spin(100);
    guess("Q");
    gc()->skipTurn();
    handOver(1);
    // Player 2's 100 for this Z joins the 100 from SUNNY DAY, while player 1 loses the round's 100
    // for the Q. That makes 200 each.
    spin(100);
    guess("Z");
    solve("UI");  // 200 to 200: an ordinary move, so that player 1 sees it
    EXPECT_FALSE(host.gameOver);
    handOver(2);
    // Player 1's device closes the match after the replay.
    EXPECT_TRUE(host.gameOver);
    EXPECT_EQ(host.result, MatchHost::Result::Draw);
    EXPECT_EQ(lastTotals, std::make_pair(200, 200));
}

TEST_F(MatchTest, BombsCostTheOpponentOnBothDevices) {
    open(1);
    chooseCategory(1);  // ROCK & ROLL
    gc()->usePowerBomb();
    for (const char* l : {"L", "C", "K"}) gc()->pressedKey(LetterTile::letterWithValue(l));
    spin(500);
    guess("R");
    gc()->skipTurn();
    handOver(1);
    spin(900);
    guess("C");  // bombed, and below the loss: bankrupt
    // One C at 900 does not cover the bomb's cost, and the score stops at 0 instead of going
    // negative.
    EXPECT_EQ(roundUser(1), 0);
    spin(600);
    guess("O");
    gc()->skipTurn();
    handOver(2);
    // The two Os at 600 give 1200, counted from 0 after the bomb. The opponent's device must show
    // the same.
    EXPECT_EQ(roundOpp(1), 1200);
    spin(100);
    guess("L");  // own bomb: no loss for the one who placed it
    EXPECT_EQ(roundUser(1), 1000 + 200);
    gc()->skipTurn();
    handOver(1);
}

TEST_F(MatchTest, BombsDoNotOutliveTheirRound) {
    loadSettings({{"vowel_points", 0}});
    open(1);
    chooseCategory(5);  // QUIZ
    gc()->usePowerBomb();
    // B is bombed on purpose: it is not in QUIZ but occurs twice in the next phrase, so a leftover
    // bomb would lower the 600 expected for it.
    for (const char* l : {"B", "D", "G"}) gc()->pressedKey(LetterTile::letterWithValue(l));
    spin(100);
    guess("Q");
    solve("UIZ");
    handOver(1);
    chooseCategory(3);  // BIG BAD WOLF: the round-1 bombs are gone
    spin(300);
    guess("B");
    EXPECT_EQ(roundUser(2), 600);
    gc()->skipTurn();
    handOver(2);
    EXPECT_EQ(roundOpp(2), 600);
}

TEST_F(MatchTest, ResignationEndsTheMatch) {
    open(1);
    chooseCategory(6);
    spin(300);
    guess("P");
    gc()->skipTurn();
    // Leaves player 2's device open, so it is player 2 who resigns and player 1 who wins.
    handOver(1);
    gc()->resignGame();
    EXPECT_TRUE(host.gameOver);
    EXPECT_EQ(host.winner, 1);
    open(2);
    View b = view();
    EXPECT_TRUE(scene->called("showSummaryWithType(3)"));
    open(1);
    EXPECT_EQ(view(), b.mirrored());
}

TEST_F(MatchTest, DrawReachedByASolveReopensAsADrawOnBothDevices) {
    loadSettings({{"vowel_points", 0}});
    open(1);
    chooseCategory(5);  // QUIZ
    spin(1000);
    guess("Q");
    solve("UIZ");
    handOver(1);
    chooseCategory(4);  // SUNNY DAY
    spin(300);
    guess("N");
    solve("SUYDAY");
    handOver(2);
    // 1000 for the Q against 300 for each of the two Ns. Player 2 needs exactly 400 in the last
    // round to level.
    ASSERT_EQ(std::make_pair(view().myTotal, view().theirTotal), std::make_pair(1000, 600));
    chooseCategory(5);
    gc()->skipTurn();
    handOver(1);
    spin(400);
    guess("Q");
    solve("UIZ");  // 1000 to 1000
    handOver(2);
    ASSERT_TRUE(host.gameOver);
    EXPECT_EQ(host.result, MatchHost::Result::Draw);
    // The list ends with the levelling solve and the closing entry.
    ASSERT_GE(host.moves.size(), 2u);
    // The entry before the last is the solve. The last one is the closing move, which the host
    // stores without data.
    stage::RefPtr<MoveData> solved(MoveData::moveDataWithJson(host.moves.end()[-2].data));
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->getSolveAttempt(), "UIZ");
    EXPECT_EQ(host.moves.back().data, "(null)");
    for (long long user : {1LL, 2LL}) {
        SCOPED_TRACE(user);
        open(user);
        View v = view();
        EXPECT_EQ(std::make_pair(v.myTotal, v.theirTotal), std::make_pair(1000, 1000));
        EXPECT_EQ(v.round, 3u);
        EXPECT_EQ(v.board, "Q___");  // round 3's board, the solve typed on it
        EXPECT_TRUE(v.solved);
    }
}

TEST_F(MatchTest, TurnStoredButReportedAsFailedIsCountedOnce) {
    struct Case {
        const char* name;
        bool reopenOnOpponentsTurn;
    } cases[] = {{"reopened on the opponent's turn", true}, {"next opened on own turn", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = MatchHost();
        // A new host starts with empty item lists and phrase files, so it has to be prepared again
        // before a game is opened on it.
        prepareHost();
        newMatch();
        open(1);
        chooseCategory(1);  // ROCK & ROLL
        spin(500);
        guess("R");
        open(1);  // left and came back: the turn is saved and restored
        ASSERT_EQ(roundUser(1), 1000);
        host.failStoredSends = true;
        gc()->skipTurn();
        host.failStoredSends = false;
        ASSERT_EQ(host.moves.size(), 1u);
        if (c.reopenOnOpponentsTurn) {
            open(1);
            // Two Rs at 500. If the saved copy were played on top of the same move in the list,
            // this would be 2000.
            EXPECT_EQ(roundUser(1), 1000);
            EXPECT_FALSE(gc()->getCurrentMoveData()->takenAnyActions());
        }
        open(2);
        if (scene->replayMove) playReplay();
        EXPECT_EQ(roundOpp(1), 1000);
        spin(100);
        guess("C");
        gc()->skipTurn();
        open(1);
        EXPECT_FALSE(gc()->getCurrentMoveData()->takenAnyActions()) << "the sent turn came back";
        if (scene->replayMove) playReplay();
        EXPECT_EQ(roundUser(1), 1000);
        EXPECT_EQ(roundOpp(1), 100);
        gc()->skipTurn();
        ASSERT_EQ(host.moves.size(), 3u);
        stage::RefPtr<MoveData> third(MoveData::moveDataWithJson(host.moves[2].data));
        ASSERT_TRUE(third);
        // A turn restored by mistake would bring its guess of R into this move as well, making the
        // count larger than one.
        EXPECT_EQ(third->getGuesses()->count(), 1u);  // the pass alone
        open(2);
        if (scene->replayMove) playReplay();
        EXPECT_EQ(roundOpp(1), 1000);
        EXPECT_EQ(roundUser(1), 100);
    }
}

TEST_F(MatchTest, RoundEndClaimedOnAnUnsolvedBoardDoesNotEndTheRound) {
    open(1);
    chooseCategory(1);  // ROCK & ROLL
    spin(500);
    guess("R");
    gc()->skipTurn();
    // A faulty or modified client claims that the move ended the round.
    stage::RefPtr<MoveData> claim(MoveData::moveDataWithJson(host.moves[0].data));
    // The text is read back, changed and written again before the other device opens the game, so
    // that device meets the claim as if it had been sent that way.
    ASSERT_TRUE(claim);
    claim->setEndsRound(true);
    host.moves[0].data = claim->toJsonString();
    handOver(1);
    EXPECT_EQ(view().round, 1u);
    spin(100);
    guess("C");
    gc()->skipTurn();
    // Capturing starts after the first hand-over, so the message has to come from reading the list
    // again during the second one.
    stage::LogCapture logs;
    handOver(2);
    EXPECT_TRUE(logs.containsSubstring("claims a round end on an unsolved board"));
    for (long long user : {2LL, 1LL}) {
        SCOPED_TRACE(user);
        open(user);
        if (scene->replayMove) playReplay();
        View v = view();
        EXPECT_EQ(v.round, 1u);
        EXPECT_EQ(v.winners, (std::vector<int>{0, 0, 0}));
        // Puts player 1's points first whichever device is open: 500 for each of two Rs against
        // 100 for one C.
        EXPECT_EQ(user == 1 ? std::make_pair(roundUser(1), roundOpp(1))
                            : std::make_pair(roundOpp(1), roundUser(1)),
                  std::make_pair(1000, 100));
    }
}

TEST_F(MatchTest, ResignedGameShowsTheBoardAndScoresItWasResignedAt) {
    struct Case {
        const char* name;
        std::optional<std::string> entry;  // what the host lists for the resignation
    } cases[] = {{"nothing listed", std::nullopt},
                 {"a missing move listed", std::string("(null)")},
                 {"an empty entry listed", std::string()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = MatchHost();
        prepareHost();
        host.resignEntry = c.entry;
        newMatch();
        moves = 0;
        open(1);
        chooseCategory(1);  // ROCK & ROLL
        spin(500);
        guess("R");
        gc()->skipTurn();
        handOver(1);
        spin(300);
        guess("C");
        gc()->skipTurn();
        handOver(2);
        spin(200);
        guess("L");
        gc()->skipTurn();
        handOver(1);
        // Taken on player 2's device, which the hand-over left open and which resigns next. Player
        // 1's device must therefore show the mirrored view.
        const View atResignation = view();
        ASSERT_EQ(atResignation.board, "R_C_ & R_LL");
        gc()->resignGame();
        ASSERT_TRUE(host.gameOver);
        open(2);
        EXPECT_EQ(view(), atResignation);
        EXPECT_TRUE(scene->called("showSummaryWithType(3)"));
        open(1);
        EXPECT_EQ(view(), atResignation.mirrored());
    }
}

TEST_F(MatchTest, LargestSpinValuesTravelToTheOtherDevice) {
    // The largest values an int can hold. In single-precision floats the first two round to
    // 2147483520 and the last two to 2147483648, which is one more than an int can store.
    const int values[] = {2147483520, 2147483583, 2147483584, 2147483647};
    for (int value : values) {
        SCOPED_TRACE(value);
        host = MatchHost();
        prepareHost();
        newMatch();
        open(1);
        chooseCategory(5);  // QUIZ
        spin(value);
        // Q occurs once in QUIZ, so the points are the spin value times one and do not overflow.
        guess("Q");
        gc()->skipTurn();
        open(2);
        ASSERT_TRUE(scene->replayMove) << "the move did not read back";
        playReplay();
        const int opponent = roundOpp(1);
        // The exact value may be rounded on the way, but not below this bound. Both devices must
        // still agree on the result.
        EXPECT_GE(opponent, 2147483520);
        open(1);
        EXPECT_EQ(roundUser(1), opponent);
    }
}

// 64-bit FNV-1a over texts, for pinning what whole matches produce.
struct TextHash {
    std::uint64_t value = 14695981039346656037ull;
    void add(const std::string& text) {
        // The cast keeps bytes above 127 positive. A signed char would be extended with one bits
        // and change the upper part of the hash.
        for (char c : text) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // The byte 0xFF cannot occur in UTF-8 text, so it marks the end clearly: "ab", "c" and
        // "a", "bc" give different hashes.
        value = (value ^ 0xFFu) * 1099511628211ull;  // ends each text
    }
};

// What the 200 matches below send and how they end, pinned: a change of the
// rules or of the move format shows here first.
constexpr std::uint64_t kSeededMatchesHash = 0xb39ab0f930bdbe5dull;

TEST_F(MatchTest, SeededRandomMatches) {
    loadSettings({{"vowel_points", 50}});
    TextHash hash;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        host = MatchHost();
        prepareHost();
        moves = 0;
        long long player = 1;
        open(player);
        int turns = 0;
        // The limit keeps a match that never finishes from hanging the test; the assertion after
        // the loop reports it.
        while (!host.gameOver && turns < 200) {
            playRandomTurn(rng);
            if (HasFatalFailure()) return;
            handOver(player);
            if (HasFailure()) return;
            player = host.other(player);
            ++turns;
        }
        ASSERT_TRUE(host.gameOver) << "no end after " << turns << " turns";
        for (const auto& m : host.moves) hash.add(std::to_string(m.userId) + ":" + m.data);
        std::ostringstream final;
        // After a finished match the mover's device is the one left open, so this is the final
        // state as the last mover sees it.
        final << view();
        hash.add(final.str());
        // The host's result follows the final totals of the closing device.
        if (lastTotals.first == lastTotals.second) {
            EXPECT_EQ(host.result, MatchHost::Result::Draw);
        } else {
            ASSERT_EQ(host.result, MatchHost::Result::GameOver);
            EXPECT_EQ(host.winner,
                      lastTotals.first > lastTotals.second ? lastViewer : host.other(lastViewer));
        }
    }
    for (const char* kind : {"letter", "bankrupt", "lose", "vowel", "educate", "eliminate", "bomb",
                             "spin_again", "solve", "wrong_solve", "pass", "reopen"}) {
        // Guards against random play that no longer reaches some action, which would leave it
        // untested without any failure.
        EXPECT_GT(seen[kind], 0) << kind;
    }
    // Prints the new value in hexadecimal, ready to be pinned when a change of rules or format is
    // intended.
    EXPECT_EQ(hash.value, kSeededMatchesHash) << std::hex << "0x" << hash.value;
}

// A device opening the game again after each hand-over goes on from its kept
// rebuild of the list before. Over seeded matches, on both devices, and with a
// turn in progress saved now and then on the device whose turn it is, that
// must give exactly what rebuilding the whole list gives.
TEST_F(MatchTest, ReopeningSeededMatchesAfterEachMoveEqualsRebuildingThemWhole) {
    loadSettings({{"vowel_points", 50}});
    int saved = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        host = MatchHost();
        prepareHost();
        moves = 0;
        std::vector<MatchHost> states;
        long long player = 1;
        open(player);
        int turns = 0;
        while (!host.gameOver && turns < 200) {
            playRandomTurn(rng);
            if (HasFatalFailure()) return;
            handOver(player);
            if (HasFailure()) return;
            // A full copy of the host after each hand-over, to be reopened later in the same order
            // as the match grew.
            states.push_back(host);
            player = host.other(player);
            ++turns;
        }
        // Drops what the devices kept while the match was played, so that the carried rebuilds
        // below start from the first state and grow state by state.
        gc()->forgetCarriedRebuilds();
        for (std::size_t i = 0; i < states.size(); ++i) {
            for (long long user : {1LL, 2LL}) {
                SCOPED_TRACE("after move " + std::to_string(i + 1) + ", user " +
                             std::to_string(user));
                host = states[i];
                // Applies to the second state and every third one after it (i = 1, 4, 7), and only
                // for the user who may play. The other states are reopened without a turn in
                // progress.
                if (i % 3 == 1 && user == host.turn && !host.gameOver) {
                    // A letter guessed, and the device left.
                    open(user);
                    if (scene->replayMove) playReplay();
                    // The flag is false when the current round goes on. A round about to start has
                    // no category yet, so there is nothing to guess.
                    if (scene->called("continueAfterReplay(false)")) {
                        spin(300);
                        for (const std::string& letter : LetterRules::consonants()) {
                            if (gc()->getTileBoard()->isLetterUsed(letter)) continue;
                            guess(letter);
                            break;
                        }
                        gc()->applicationDidEnterBackground();
                        // Leaving the device need not save anything, so the stored text is checked
                        // before it counts.
                        saved += host.users[user].clientData.empty() ? 0 : 1;
                    }
                }
                // Opening a game can change the host, for example by saving or sending. Both
                // openings therefore start from this same copy, or the second would see the
                // effects of the first.
                const MatchHost start = host;
                const OpenedGame carried = openOnDevice(host, user, true);
                host = start;
                const OpenedGame whole = openOnDevice(host, user, false);
                EXPECT_EQ(carried.state, whole.state);
                // The log must match too, so a carried rebuild may neither hide nor repeat a
                // message that a whole rebuild gives.
                EXPECT_EQ(carried.logs, whole.logs);
                if (HasFailure()) return;
            }
        }
    }
    // Without at least one saved turn the comparison above would say nothing about reopening in
    // the middle of a turn.
    EXPECT_GT(saved, 0) << "no turn in progress was reopened";
}

// The seeded matches over many more seeds, out of the default run: run by
// tools/soak.sh, seeds from TOVI_SOAK_SEEDS ("first-last"). Besides every
// hand-over's checks, each finished game is reopened on both devices and must
// show the totals its closing device showed live. Failing seeds are listed at
// the end.
TEST_F(MatchTest, DISABLED_SoakOfSeededMatches) {
    unsigned first = 1, last = 2000;
    // A single number sets just the first seed and the last stays 2000. Text that cannot be read
    // leaves both defaults.
    if (const char* range = std::getenv("TOVI_SOAK_SEEDS"))
        std::sscanf(range, "%u-%u", &first, &last);
    loadSettings({{"vowel_points", 50}});
    // HasFailure() would stay true for all later seeds once one had failed. Comparing this count
    // with its value at the start of a seed shows whether that seed added a failure.
    auto failures = [] {
        return ::testing::UnitTest::GetInstance()
            ->current_test_info()
            ->result()
            ->total_part_count();
    };
    std::map<std::string, std::vector<unsigned>> found;
    int draws = 0, wins = 0;
    long long turnsPlayed = 0;
    for (unsigned seed = first; seed <= last; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        host = MatchHost();
        prepareHost();
        moves = 0;
        const int before = failures();
        long long player = 1;
        open(player);
        int turns = 0;
        while (!host.gameOver && turns < 200 && failures() == before) {
            playRandomTurn(rng);
            if (failures() != before) break;
            handOver(player);
            player = host.other(player);
            ++turns;
        }
        turnsPlayed += turns;
        if (failures() != before) {
            found["a hand-over failed"].push_back(seed);
            continue;
        }
        if (!host.gameOver) {
            found["no end after 200 turns"].push_back(seed);
            continue;
        }
        // A draw is judged by the totals, not by what the host reports, so that the host's result
        // can be checked against it.
        const bool draw = lastTotals.first == lastTotals.second;
        ++(draw ? draws : wins);
        if (draw ? host.result != MatchHost::Result::Draw
                 : host.result != MatchHost::Result::GameOver ||
                       host.winner != (lastTotals.first > lastTotals.second
                                           ? lastViewer
                                           : host.other(lastViewer))) {
            found["the host's result is not the final totals'"].push_back(seed);
        }
        // Reopened, the finished game shows the live final totals on both devices.
        for (long long viewer : {lastViewer, host.other(lastViewer)}) {
            open(viewer);
            const View shown = view();
            std::pair<int, int> expected = lastTotals;
            // `lastTotals` has the closing device's own total first, so the pair is turned round
            // for the other device.
            if (viewer != lastViewer) std::swap(expected.first, expected.second);
            if (std::make_pair(shown.myTotal, shown.theirTotal) != expected) {
                found[std::string("reopened with other totals (") + (draw ? "draw" : "win") + ")"]
                    .push_back(seed);
                // One device is enough to list the seed, so it appears once under this heading.
                break;
            }
        }
    }
    // The number of matches is the size of the range. Won and drawn add up to less when seeds
    // failed or did not finish.
    std::printf("soak: seeds %u-%u, %u matches (%d won, %d drawn), %lld turns\n", first, last,
                last - first + 1, wins, draws, turnsPlayed);
    for (const auto& f : found) {
        std::string seeds;
        // Prints up to 20 seeds per kind of failure; the number in front still counts them all.
        for (std::size_t i = 0; i < f.second.size() && i < 20; ++i)
            seeds += " " + std::to_string(f.second[i]);
        std::printf("soak: %zu %s:%s%s\n", f.second.size(), f.first.c_str(), seeds.c_str(),
                    f.second.size() > 20 ? " ..." : "");
    }
    EXPECT_TRUE(found.empty());
}

}  // namespace
